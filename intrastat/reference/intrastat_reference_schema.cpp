#include "intrastat/reference/intrastat_reference_schema.h"

#include "foundation/date_time.h"
#include "sql/modify_table_query.h"
#include "sql/query_field.h"

QStringList IntrastatConversionTableStatements(TDatabaseType DatabaseType) {
  switch (DatabaseType) {
    case dt_Access:
      return {QStringLiteral("CREATE TABLE [IntrastatCodeConversion] ([ID] autoincrement, [OldIntrastatCode] "
                             "varchar(50), [NewIntrastatCode] varchar(50), [ActivationDate] DateTime NULL);")};
    case dt_SqlServer:
      return {QStringLiteral("CREATE TABLE [IntrastatCodeConversion] ([ID] [int] IDENTITY (1, 1) NOT NULL, "
                             "[OldIntrastatCode] varchar(50), [NewIntrastatCode] varchar(50), [ActivationDate] "
                             "DateTime NULL);")};
    case dt_Oracle: {
      TCreateTableQuery create(dt_Oracle);
      create.SetTable(QStringLiteral("IntrastatCodeConversion"));
      create.AddIntegerColumn(QStringLiteral("ID"), false);
      create.AddVarCharColumn(QStringLiteral("OldIntrastatCode"), 50, true);
      create.AddVarCharColumn(QStringLiteral("NewIntrastatCode"), 50, true);
      create.AddDateTimeColumn(QStringLiteral("ActivationDate"), true);
      // The sequence bears the name under which the identity of a new row is read back.
      return {create.GetQueryText(), QStringLiteral("CREATE SEQUENCE Pelmo.SEQ_INTRASTATCODECONVE START WITH 1"),
              QStringLiteral("CREATE OR REPLACE TRIGGER PELMO.TR_SEQ_INTRASTATCODECONVERSION BEFORE INSERT ON "
                             "INTRASTATCODECONVERSION FOR EACH ROW BEGIN  SELECT Pelmo.SEQ_INTRASTATCODECONVE.nextval "
                             "INTO :new.ID FROM dual; END;")};
    }
    default:
      return {};
  }
}

QStringList IntrastatDescriptionTableStatements(TDatabaseType DatabaseType) {
  TCreateTableQuery create(DatabaseType);
  create.SetTable(QStringLiteral("AddIntrastatDescriptions"));
  create.AddVarCharColumn(QStringLiteral("IntrastatCode"), 200, false);
  create.AddIntegerColumn(QStringLiteral("LanguageID"), false);
  create.AddNTextColumn(QStringLiteral("Description"), true);
  QStringList statements{create.GetQueryText()};
  switch (DatabaseType) {
    case dt_Access:
      statements << QStringLiteral(
          "Create Index AddIntrastatDescriptionsIndex On AddIntrastatDescriptions (IntrastatCode, LanguageID) WITH "
          "PRIMARY;");
      break;
    case dt_SqlServer:
      statements << QStringLiteral(
          "ALTER TABLE AddIntrastatDescriptions ADD CONSTRAINT AddIntrastatDescriptions_PK PRIMARY KEY "
          "(IntrastatCode, LanguageID)");
      break;
    case dt_Oracle:
      statements << QStringLiteral(
          "ALTER TABLE AddIntrastatDescriptions add CONSTRAINT PK_AddIntrastatDescriptions PRIMARY KEY "
          "(IntrastatCode, LanguageID)");
      break;
    default:
      break;
  }
  return statements;
}

QString IntrastatStateTableStatement(TDatabaseType DatabaseType) {
  TCreateTableQuery create(DatabaseType);
  create.SetTable(QStringLiteral("DatabaseStateIntrastat"));
  create.AddIntegerColumn(QStringLiteral("Version"), true);
  return create.GetQueryText();
}

QString IntrastatCodesTableStatement(TDatabaseType DatabaseType) {
  TCreateTableQuery create(DatabaseType);
  create.SetTable(QStringLiteral("Intrastat Codes"));
  create.AddNVarCharColumn(QStringLiteral("Intrastat Code"), 255, true);
  create.AddNVarCharColumn(QStringLiteral("Description NL"), 255, true);
  create.AddNVarCharColumn(QStringLiteral("Description EN"), 255, true);
  create.AddNVarCharColumn(QStringLiteral("Unit"), 20, true);
  create.AddNVarCharColumn(QStringLiteral("Description SK"), 255, true);
  create.AddDateTimeColumn(QStringLiteral("StartDate"), true);
  create.AddDateTimeColumn(QStringLiteral("EndDate"), true);
  return create.GetQueryText();
}

QString IntrastatCodesAddColumnStatement(TDatabaseType DatabaseType, const QString& Column) {
  TAlterTableQuery alter(DatabaseType);
  alter.SetTable(QStringLiteral("Intrastat Codes"));
  if (Column == QLatin1String("StartDate") || Column == QLatin1String("EndDate"))
    alter.AddDateTimeColumn(Column, true);
  else
    alter.AddNVarCharColumn(Column, 255, true);
  return alter.GetQueryText();
}

QString IntrastatCodesDefaultValidityStatement(TDatabaseType DatabaseType) {
  return QStringLiteral("UPDATE [Intrastat Codes] SET StartDate = ") +
         TQueryField::FormatQueryDateValue(EncodeDate(1900, 1, 1), DatabaseType) + QStringLiteral(", EndDate = ") +
         TQueryField::FormatQueryDateValue(EncodeDate(2010, 12, 31), DatabaseType) +
         QStringLiteral(" WHERE ((([Intrastat Codes].StartDate) Is Null) AND (([Intrastat Codes].EndDate) Is Null))");
}

QStringList IntrastatConversionRenumberStatements(TDatabaseType DatabaseType) {
  if (DatabaseType != dt_SqlServer) return {};
  TAlterTableQuery drop(dt_SqlServer);
  drop.SetTable(QStringLiteral("IntrastatCodeConversion"));
  drop.AddDropColumn(QStringLiteral("ID"));
  return {drop.GetQueryText(), QStringLiteral("ALTER TABLE IntrastatCodeConversion ADD ID Int Identity(1,1)")};
}

QString IntrastatCodesIndexStatement(TDatabaseType DatabaseType) {
  switch (DatabaseType) {
    case dt_Access:
      return QStringLiteral(
          "CREATE INDEX [IX_IntrastatCodes] ON [Intrastat Codes]([Intrastat Code] ASC, [StartDate] ASC, [EndDate] ASC)");
    case dt_SqlServer:
      return QStringLiteral(
          "CREATE NONCLUSTERED INDEX [IX_IntrastatCodes] ON [dbo].[Intrastat Codes]([Intrastat Code] ASC, [StartDate] "
          "ASC, [EndDate] ASC) on [primary]");
    case dt_Oracle:
      return QStringLiteral("CREATE INDEX IX_IntrastatCodes ON Intrastat_Codes(Intrastat_Code, StartDate, EndDate)");
    case dt_DB2:
      return QStringLiteral(
          "CREATE INDEX IX_IntrastatCodes ON Intrastat_Codes(Intrastat_Code, StartDate, EndDate) COLLECT STATISTICS ");
    case dt_MySQL:
      // MySQL gets the same index as the others, on its own table and column names.
      return QStringLiteral("CREATE INDEX IX_IntrastatCodes ON ") +
             TQueryField::FormatQueryTableName(QStringLiteral("Intrastat Codes"), dt_MySQL) + u'(' +
             TQueryField::FormatQueryFieldName(QStringLiteral("Intrastat Code"), dt_MySQL) +
             QStringLiteral(", StartDate, EndDate)");
  }
  return QString();
}
