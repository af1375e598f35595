-- version -1
CREATE TABLE [dbo].[Database State] (Version int);
-- version 0
INSERT INTO [Database State] (Version) VALUES (-1);
-- version 1
CREATE TABLE [dbo].Extrastat (ID int default 0 , [Document ID] int default 0 ,[Extrastat Country] varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS , Direction int default 0 , [Transaction Type] int default 0 ,[Country Dispatch] varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS ,[Country Arrival] varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS , ExtrastatContainer int default 0 );
CREATE TABLE [Extrastat Lines] ([ID] [int] IDENTITY (1, 1) NOT NULL, [Extrastat ID] Integer DEFAULT 0, [Extrastat Code] varchar(20), [Additional Description] varchar(200), [Quantity1] decimal DEFAULT 0, [Unit1] varchar(50), [Quantity2] decimal DEFAULT 0, [Unit2] varchar(50), [Commercial Value] decimal DEFAULT 0, [Statistical Value] decimal DEFAULT 0, [Commercial Value 2] decimal DEFAULT 0, [Statistical Value 2] decimal DEFAULT 0, [Region Dispatch] varchar(50), [Harbour Dispatch] varchar(100), [Region Arrival] varchar(50), [Harbour Arrival] varchar(100), [Mode Of Transport] Integer DEFAULT 0, [Delivery Condition] varchar(3), [Country Origin] varchar(2), [Nationality Transport Means] varchar(2));;
ALTER TABLE [dbo].[Error Log]   Add AdditionalDocumentReference  varchar(250)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
Alter Table [Error Log] Add [XML] ntext;
CREATE TABLE Inbox ([ID] int IDENTITY (1, 1) NOT NULL, [Document Name] varchar(100) NOT NULL, XML ntext NOT NULL);;
ALTER TABLE [dbo].[Intrastat Lines]   Add [Invoice Line ID]  int  default -1;
CREATE TABLE [Invoice Lines] ([ID] Int IDENTITY (1, 1) NOT NULL PRIMARY KEY,[Invoice properties ID] Int not NULL, [Description] varchar(255) not NULL, [Value Excl VAT] Float not NULL, [Value Excl VAT 2] Float NULL,[Value Taxable Basis] Float not NULL, [Value Taxable Basis 2] Float NULL, [Value VAT] Float not NULL, [Value VAT 2] Float NULL, [Value Deductible VAT] Float not NULL, [Value Deductible VAT 2] Float NULL, [Value Non Deductible VAT] Float not NULL, [Value Non Deductible VAT 2] Float NULL, [Applied VAT Rate] Float not NULL, [Applied VAT Code] varchar(1), [Country Applied VAT Rate] varchar(2), [Exemption Reason] varchar(255));;
ALTER TABLE [dbo].Ledgers   Add SequenceNumberToUse  varchar(250)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
CREATE TABLE [ParentFiles] ([ID] [int] IDENTITY (1, 1) NOT NULL, [Filename] varchar(127), [Insertion date] decimal(20,8) DEFAULT 0);;
ALTER TABLE [dbo].Documents   Add ParentDocumentID  int;
ALTER TABLE [dbo].[Invoice Lines]   Add GoodType  varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].[Invoice Lines]   Add ItemType  varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].[Invoice Lines]   Add TransactionType  varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].[Invoice Lines]   Add VATReversed  FLOAT;
ALTER TABLE [dbo].[Invoice Lines]   Add VATReversed2  FLOAT;
ALTER TABLE [dbo].[Invoice Properties]   Add DocumentType  int;
ALTER TABLE [dbo].[Intrastat Lines]   Add HireWorkValue  FLOAT;
ALTER TABLE [dbo].[Intrastat Lines]   Add HireWorkValue2  FLOAT;
ALTER TABLE [dbo].[Intrastat Lines]   Add DataReferenceDocument  varchar(255)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].[Intrastat Lines]   Add DataReferenceDocumentLine  varchar(255)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].Documents   Add ProcessingDate  datetime;
-- version 12
CREATE TABLE [dbo].CompanyCombinations (ID int default 0  not null, CompID int not null, DivID int not null);
-- version 29
CREATE CLUSTERED INDEX [Companies_ID_ClusteredIndex] ON [dbo].[Companies] ([ID] ASC) ON [PRIMARY] CREATE NONCLUSTERED INDEX [Documents_ID_Index] ON [dbo].[Documents] ([ID] ASC) ON [PRIMARY] CREATE NONCLUSTERED INDEX [Documents_UserID_ID_Index] ON [dbo].[Documents] ([User ID] ASC, [ID] ASC) ON [PRIMARY] CREATE NONCLUSTERED INDEX [InvoiceProperties_InvoiceNr_DocumentId_Index] ON [dbo].[Invoice Properties] ([Invoice Number] ASC, [Document ID] ASC) ON [PRIMARY];
-- version 40
ALTER TABLE Ledgers ADD CONSTRAINT PK_Ledgers PRIMARY KEY CLUSTERED([ID]) ;
-- version 53
If IndexProperty(Object_Id('dbo.[Documents]'), 'Documents_ID_Index', 'IndexID') Is Not Null DROP INDEX [Documents].[Documents_ID_Index];
IF OBJECTPROPERTY(OBJECT_ID(N'[dbo].[Documents]'), 'TableHasPrimaryKey') = 0 ALTER TABLE [dbo].[Documents] ADD CONSTRAINT [PK_Documents] PRIMARY KEY CLUSTERED ([ID] ASC) ON [PRIMARY];
IF OBJECTPROPERTY(OBJECT_ID(N'[dbo].[Invoice Lines]'), 'TableHasPrimaryKey') = 0 ALTER TABLE [dbo].[Invoice Lines] ADD CONSTRAINT [PK_Invoice Lines] PRIMARY KEY CLUSTERED ([ID] ASC) ON [PRIMARY];
IF OBJECTPROPERTY(OBJECT_ID(N'[dbo].[Invoice Properties]'), 'TableHasPrimaryKey') = 0 ALTER TABLE [dbo].[Invoice Properties] ADD CONSTRAINT [PK_Invoice Properties] PRIMARY KEY CLUSTERED ([ID] ASC) ON [PRIMARY];
-- version 54
CREATE TABLE [dbo].VATNumberDueDates (VATNumberDueDatesID int IDENTITY (1, 1) NOT NULL , VATNumberID int not null, ReturnType int not null, ReturnDay int default 1  not null, ReturnPeriod int default 1  not null);
-- version 74
CREATE TABLE [dbo].Reconciliation (ID int IDENTITY (1, 1) NOT NULL , DocumentID int not null,Country varchar(4)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null,ProducedByVATCode varchar(250)  COLLATE SQL_Latin1_General_CP1_CI_AS , LedgerType int not null,SupplierName nvarchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,SupplierCountry nvarchar(4)  COLLATE SQL_Latin1_General_CP1_CI_AS ,SupplierVATNumber nvarchar(30)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CustomerName nvarchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CustomerCountry nvarchar(4)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CustomerVATNumber nvarchar(30)  COLLATE SQL_Latin1_General_CP1_CI_AS ,[Currency] varchar(4)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null,Total FLOAT not null,TaxableBasis FLOAT not null,VAT FLOAT not null,DeductibleVAT FLOAT not null,NonDeductibleVAT FLOAT not null,ReversedVAT FLOAT not null,TaxableBasisBoxesXML ntext ,VATBoxesXML ntext );
-- version 83
CREATE NONCLUSTERED INDEX [IX_DocIDInvNrInvDate] ON [dbo].[Invoice Properties]([Document ID] ASC, [Invoice Number] ASC, [Invoice Date] ASC) on [primary];
-- version 92
EXEC sp_rename 'dbo.ICListingHistoryLines.[Triangulation]', 'ListingLineType', 'COLUMN';
-- version 93
UPDATE [dbo].ICListingHistoryLines SET ListingLineType = ListingLineType + 1;
-- version 108
CREATE NONCLUSTERED INDEX [IX_CompID_Country] ON [dbo].[VAT Numbers] ([Company ID] ASC, [Country] ASC);
-- version 132
CREATE TABLE [dbo].VATNumbersRefundProperties (ID int IDENTITY (1, 1) NOT NULL , VATNumberID int not null,Bank_IBAN nvarchar(40)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Bank_BIC nvarchar(15)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Bank_Currency nvarchar(5)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Bank_Country nvarchar(5)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Bank_OwnerName nvarchar(150)  COLLATE SQL_Latin1_General_CP1_CI_AS , Bank_OwnerType int,Business_Nace nvarchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Name nvarchar(150)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Addres nvarchar(250)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Country nvarchar(5)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_EMail nvarchar(150)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_ID nvarchar(70)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_IDCountry nvarchar(5)  COLLATE SQL_Latin1_General_CP1_CI_AS , Repres_IDTypeAuthorized int,Repres_IDDescr nvarchar(150)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Addres_Nr nvarchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Addres_Zip nvarchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Repres_Addres_City nvarchar(150)  COLLATE SQL_Latin1_General_CP1_CI_AS );
-- version 137
CREATE NONCLUSTERED INDEX [IX_DocID_VATReturns] ON [dbo].[VAT Returns] ([Document ID] ASC);
CREATE NONCLUSTERED INDEX [IX_DocID_Intrastat] ON [dbo].[Intrastat] ([Document ID] ASC);
CREATE NONCLUSTERED INDEX [IX_DocID_Ledgers] ON [dbo].[Ledgers] ([Document ID] ASC);
CREATE NONCLUSTERED INDEX [IX_DocID_Customer_Listing] ON [dbo].[Customer Listing] ([Document ID] ASC);
CREATE NONCLUSTERED INDEX [IX_DocID_Quarterly_Sales_Listing] ON [dbo].[Quarterly Sales Listing] ([Document ID] ASC);
CREATE NONCLUSTERED INDEX [IX_DocID_RefundListing] ON [dbo].[RefundListing] ([DocumentID] ASC);
-- version 150
ALTER TABLE [Customer Listing] ALTER COLUMN [ID] int not null;;
ALTER TABLE [dbo].[Customer Listing] ADD  CONSTRAINT [PK_CustomerListing] PRIMARY KEY CLUSTERED ( [ID] ASC ) ;
-- version 182
-- version 190
ALTER TABLE [dbo].[Quarterly Sales Listing]  DROP COLUMN OriginalVATNumber;
ALTER TABLE [dbo].[Quarterly Sales Listing]  DROP COLUMN OriginalAmount;
ALTER TABLE [dbo].[Quarterly Sales Listing]  DROP COLUMN OriginalListingLineType;
-- version 200
DROP TABLE IntrastatHistory;
CREATE TABLE [dbo].IntrastatHistory (ID int IDENTITY (1, 1) NOT NULL , UserID int not null,Country varchar(4)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null, ReturnType int default 0  not null, ReturnYear int not null, ReturnPeriod int not null, ReturnPeriodType int not null,DateSaved datetime not null,SavedBy varchar(250)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null,CRC varchar(40)  COLLATE SQL_Latin1_General_CP1_CI_AS ,ReturnStartDate datetime,ReturnEndDate datetime);
DROP TABLE IntrastatHistoryLines;
CREATE TABLE [dbo].IntrastatHistoryLines (ID int IDENTITY (1, 1) NOT NULL , IntrastatHistoryID int not null,IntrastatCode varchar(20)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Quantity1 decimal(18,0),Unit1 varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Quantity2 decimal(18,0),Unit2 varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CountryOfTransaction varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS ,UserReference varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS , TransactionType int not null,Region varchar(50)  COLLATE SQL_Latin1_General_CP1_CI_AS ,InvoiceValue decimal(18,0),StatisticalValue decimal(18,0),[Currency] varchar(3)  COLLATE SQL_Latin1_General_CP1_CI_AS , TransportMethod int not null,DeliveryCondition varchar(3)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CountryOfOrigin varchar(2)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Harbour varchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,VATNumber varchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Description varchar(200)  COLLATE SQL_Latin1_General_CP1_CI_AS ,CommercialValueForeignCurrency decimal(18,0),StatisticalValueForeignCurrenc decimal(18,0),ForeignCurrency varchar(3)  COLLATE SQL_Latin1_General_CP1_CI_AS ,VATPartner varchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,Period datetime not null,Invoices varchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS ,InvoiceIDs varchar(100)  COLLATE SQL_Latin1_General_CP1_CI_AS );
-- version 229
ALTER TABLE DocumentsOnHold ADD PRIMARY KEY (ID);
-- version 237
ALTER TABLE [dbo].Documents   Add ProcessedP  int  default 0;
-- version 268
ALTER TABLE [dbo].[ParentFiles] ADD CONSTRAINT [PK_ParentFiles_ID] PRIMARY KEY ([ID]);
-- version 277
ALTER TABLE [Extrastat Lines] ALTER COLUMN [Quantity1] float NULL;
-- version 285
CREATE TABLE [dbo].ExtrastatHistoryLines (ID int IDENTITY (1, 1) NOT NULL , ExtrastatHistoryID int not null,ExtrastatLineData XML  not null);
-- version 330
IF (OBJECT_ID('SAPIntrastatReconciliation') IS NOT NULL)  DROP PROCEDURE SAPIntrastatReconciliation ;
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
CREATE PROCEDURE [dbo].[SAPIntrastatReconciliation] @StartDate datetime, @EndDate datetime, @FiscalYear int, @UserID int, @BoxName1 varchar(2), @BoxName2 varchar(2), @ReportingType smallint, @Country char(2)
AS
BEGIN
SET NOCOUNT ON
DECLARE @Users TABLE (UserID int PRIMARY KEY)
INSERT INTO @Users (UserID) SELECT DISTINCT DivID FROM CompanyCombinations WITH (NOLOCK) WHERE CompID = @UserID AND DivID <> @UserID
INSERT INTO @Users (UserID) VALUES (@UserID)
DECLARE @FiscalYearStart datetime, @FiscalYearEnd datetime
SET @FiscalYearStart = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '0101', 112)
SET @FiscalYearEnd = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '1231', 112)
-- VAT documents: the lines that produced a row of the boxes
DECLARE @VATDocuments TABLE (InvoiceNumber nvarchar(255), InvoiceAmountExclVAT float, Currency nvarchar(3))
INSERT INTO @VATDocuments (InvoiceNumber, InvoiceAmountExclVAT, Currency)
SELECT ip.[Invoice Number], SUM(il.[Value Excl VAT]), ip.Currency
FROM Documents d WITH (NOLOCK)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
WHERE d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
AND EXISTS (SELECT 1 FROM [VAT Returns] vr WITH (NOLOCK) WHERE vr.ProducedByInvoiceLineID = il.ID AND vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country)
GROUP BY ip.[Invoice Number], d.ID, ip.Currency
-- Intrastat documents
DECLARE @IntrastatDocuments TABLE (IntrastatInvoiceNumber nvarchar(255), TotalExclVAT float, Currency nvarchar(3))
INSERT INTO @IntrastatDocuments (IntrastatInvoiceNumber, TotalExclVAT, Currency)
SELECT ip.[Invoice Number], SUM(l.[Commercial Value]), ip.Currency
FROM Intrastat i WITH (NOLOCK)
INNER JOIN [Intrastat Lines] l WITH (NOLOCK) ON l.[Intrastat ID] = i.ID
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID]
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID
WHERE i.[Reporting Type] = @ReportingType AND i.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY ip.[Invoice Number], ip.Currency
-- 1: in the VAT return, not in Intrastat
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency FROM @VATDocuments v
WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYear = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users) AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN (SELECT ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM Intrastat i WITH (NOLOCK) INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID WHERE i.[Reporting Type] = @ReportingType AND i.Country = @Country AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd))
-- 2 and 3: in both; the Intrastat document in the period, then outside it but in the fiscal year
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number] AS IntrastatInvoiceNumber, SUM(l.[Commercial Value]) AS TotalExclVAT, ip.Currency AS IntrastatCurrency
FROM @VATDocuments v
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.UserID IN (SELECT UserID FROM @Users) AND r.FiscalYear = @FiscalYear
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN Intrastat i WITH (NOLOCK) ON i.[Document ID] = d.ID
INNER JOIN [Intrastat Lines] l WITH (NOLOCK) ON l.[Intrastat ID] = i.ID
WHERE i.[Reporting Type] = @ReportingType AND i.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number], ip.Currency
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number] AS IntrastatInvoiceNumber, SUM(l.[Commercial Value]) AS TotalExclVAT, ip.Currency AS IntrastatCurrency, MONTH(d.[Transaction Date]) AS TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear
FROM @VATDocuments v
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.UserID IN (SELECT UserID FROM @Users) AND r.FiscalYear = @FiscalYear
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN Intrastat i WITH (NOLOCK) ON i.[Document ID] = d.ID
INNER JOIN [Intrastat Lines] l WITH (NOLOCK) ON l.[Intrastat ID] = i.ID
WHERE i.[Reporting Type] = @ReportingType AND i.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND (d.[Transaction Date] < @StartDate OR d.[Transaction Date] > @EndDate) AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd
GROUP BY v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number], ip.Currency, MONTH(d.[Transaction Date]), YEAR(d.[Transaction Date])
-- 4: in Intrastat, not in the VAT return
SELECT s.IntrastatInvoiceNumber, s.TotalExclVAT, s.Currency FROM @IntrastatDocuments s
WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users) AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.IntrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN (SELECT ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM [VAT Returns] vr WITH (NOLOCK) INNER JOIN Documents d WITH (NOLOCK) ON d.ID = vr.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate))
-- 5 and 6: in both; the VAT document in the period, then outside it but in the fiscal year
SELECT s.IntrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number] AS InvoiceNumber, SUM(il.[Value Excl VAT]) AS InvoiceAmountExclVAT, ip.Currency AS InvoiceCurrency
FROM @IntrastatDocuments s
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.IntrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
INNER JOIN [VAT Returns] vr WITH (NOLOCK) ON vr.ProducedByInvoiceLineID = il.ID AND vr.[Document ID] = d.ID
WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY s.IntrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number], ip.Currency
SELECT s.IntrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number] AS InvoiceNumber, SUM(il.[Value Excl VAT]) AS InvoiceAmountExclVAT, ip.Currency AS InvoiceCurrency, MONTH(d.[Transaction Date]) AS TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear
FROM @IntrastatDocuments s
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.IntrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
INNER JOIN [VAT Returns] vr WITH (NOLOCK) ON vr.ProducedByInvoiceLineID = il.ID AND vr.[Document ID] = d.ID
WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND (d.[Transaction Date] < @StartDate OR d.[Transaction Date] > @EndDate) AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd
GROUP BY s.IntrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number], ip.Currency, MONTH(d.[Transaction Date]), YEAR(d.[Transaction Date])
END;
-- version 331
IF (OBJECT_ID('SAPExtrastatReconciliation') IS NOT NULL)  DROP PROCEDURE SAPExtrastatReconciliation ;
SET ANSI_NULLS ON;
SET QUOTED_IDENTIFIER ON;
CREATE PROCEDURE [dbo].[SAPExtrastatReconciliation] @StartDate datetime, @EndDate datetime, @FiscalYear int, @UserID int, @BoxName1 varchar(2), @BoxName2 varchar(2), @Direction smallint, @Country char(2)
AS
BEGIN
SET NOCOUNT ON
DECLARE @Users TABLE (UserID int PRIMARY KEY)
INSERT INTO @Users (UserID) SELECT DISTINCT DivID FROM CompanyCombinations WITH (NOLOCK) WHERE CompID = @UserID AND DivID <> @UserID
INSERT INTO @Users (UserID) VALUES (@UserID)
DECLARE @Directions TABLE (Direction int PRIMARY KEY)
IF @Direction = 1 INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 5 UNION ALL SELECT 7
ELSE IF @Direction = 2 INSERT INTO @Directions (Direction) SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 6
ELSE INSERT INTO @Directions (Direction) SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7
DECLARE @FiscalYearStart datetime, @FiscalYearEnd datetime
SET @FiscalYearStart = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '0101', 112)
SET @FiscalYearEnd = CONVERT(datetime, CAST(@FiscalYear AS varchar(4)) + '1231', 112)
-- VAT documents: the lines that produced a row of the boxes
DECLARE @VATDocuments TABLE (InvoiceNumber nvarchar(255), InvoiceAmountExclVAT float, Currency nvarchar(3))
INSERT INTO @VATDocuments (InvoiceNumber, InvoiceAmountExclVAT, Currency)
SELECT ip.[Invoice Number], SUM(il.[Value Excl VAT]), ip.Currency
FROM Documents d WITH (NOLOCK)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
WHERE d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
AND EXISTS (SELECT 1 FROM [VAT Returns] vr WITH (NOLOCK) WHERE vr.ProducedByInvoiceLineID = il.ID AND vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country)
GROUP BY ip.[Invoice Number], d.ID, ip.Currency
-- Extrastat documents
DECLARE @ExtrastatDocuments TABLE (ExtrastatInvoiceNumber nvarchar(255), TotalExclVAT float, Currency nvarchar(3))
INSERT INTO @ExtrastatDocuments (ExtrastatInvoiceNumber, TotalExclVAT, Currency)
SELECT ip.[Invoice Number], SUM(l.[Commercial Value]), ip.Currency
FROM Extrastat i WITH (NOLOCK)
INNER JOIN [Extrastat Lines] l WITH (NOLOCK) ON l.[Extrastat ID] = i.ID
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID]
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID
WHERE i.Direction IN (SELECT Direction FROM @Directions) AND i.[Extrastat Country] = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY ip.[Invoice Number], ip.Currency
-- 1: in the VAT return, not in Extrastat
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency FROM @VATDocuments v
WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYear = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users) AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN (SELECT ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM Extrastat i WITH (NOLOCK) INNER JOIN Documents d WITH (NOLOCK) ON d.ID = i.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID WHERE i.Direction IN (SELECT Direction FROM @Directions) AND i.[Extrastat Country] = @Country AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd))
-- 2 and 3: in both; the Extrastat document in the period, then outside it but in the fiscal year
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number] AS ExtrastatInvoiceNumber, SUM(l.[Commercial Value]) AS TotalExclVAT, ip.Currency AS ExtrastatCurrency
FROM @VATDocuments v
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.UserID IN (SELECT UserID FROM @Users) AND r.FiscalYear = @FiscalYear
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN Extrastat i WITH (NOLOCK) ON i.[Document ID] = d.ID
INNER JOIN [Extrastat Lines] l WITH (NOLOCK) ON l.[Extrastat ID] = i.ID
WHERE i.Direction IN (SELECT Direction FROM @Directions) AND i.[Extrastat Country] = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number], ip.Currency
SELECT v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number] AS ExtrastatInvoiceNumber, SUM(l.[Commercial Value]) AS TotalExclVAT, ip.Currency AS ExtrastatCurrency, MONTH(d.[Transaction Date]) AS TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear
FROM @VATDocuments v
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS = v.InvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.UserID IN (SELECT UserID FROM @Users) AND r.FiscalYear = @FiscalYear
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN Extrastat i WITH (NOLOCK) ON i.[Document ID] = d.ID
INNER JOIN [Extrastat Lines] l WITH (NOLOCK) ON l.[Extrastat ID] = i.ID
WHERE i.Direction IN (SELECT Direction FROM @Directions) AND i.[Extrastat Country] = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND (d.[Transaction Date] < @StartDate OR d.[Transaction Date] > @EndDate) AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd
GROUP BY v.InvoiceNumber, v.InvoiceAmountExclVAT, v.Currency, ip.[Invoice Number], ip.Currency, MONTH(d.[Transaction Date]), YEAR(d.[Transaction Date])
-- 4: in Extrastat, not in the VAT return
SELECT s.ExtrastatInvoiceNumber, s.TotalExclVAT, s.Currency FROM @ExtrastatDocuments s
WHERE NOT EXISTS (SELECT 1 FROM IntrastatToVATReference r WITH (NOLOCK) WHERE r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users) AND r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.ExtrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS IN (SELECT ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS FROM [VAT Returns] vr WITH (NOLOCK) INNER JOIN Documents d WITH (NOLOCK) ON d.ID = vr.[Document ID] INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Document ID] = d.ID WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd))
-- 5 and 6: in both; the VAT document in the period, then outside it but in the fiscal year
SELECT s.ExtrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number] AS InvoiceNumber, SUM(il.[Value Excl VAT]) AS InvoiceAmountExclVAT, ip.Currency AS InvoiceCurrency
FROM @ExtrastatDocuments s
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.ExtrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
INNER JOIN [VAT Returns] vr WITH (NOLOCK) ON vr.ProducedByInvoiceLineID = il.ID AND vr.[Document ID] = d.ID
WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND d.[Transaction Date] >= @StartDate AND d.[Transaction Date] <= @EndDate
GROUP BY s.ExtrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number], ip.Currency
SELECT s.ExtrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number] AS InvoiceNumber, SUM(il.[Value Excl VAT]) AS InvoiceAmountExclVAT, ip.Currency AS InvoiceCurrency, MONTH(d.[Transaction Date]) AS TransactionMonth, YEAR(d.[Transaction Date]) AS TransactionYear
FROM @ExtrastatDocuments s
INNER JOIN IntrastatToVATReference r WITH (NOLOCK) ON r.IntrastatNumber COLLATE SQL_Latin1_General_CP1_CI_AS = s.ExtrastatInvoiceNumber COLLATE SQL_Latin1_General_CP1_CI_AS AND r.FiscalYearLogistical = @FiscalYear AND r.UserID IN (SELECT UserID FROM @Users)
INNER JOIN [Invoice Properties] ip WITH (NOLOCK) ON ip.[Invoice Number] COLLATE SQL_Latin1_General_CP1_CI_AS = r.VATNumber COLLATE SQL_Latin1_General_CP1_CI_AS
INNER JOIN Documents d WITH (NOLOCK) ON d.ID = ip.[Document ID]
INNER JOIN [Invoice Lines] il WITH (NOLOCK) ON il.[Invoice properties ID] = ip.ID
INNER JOIN [VAT Returns] vr WITH (NOLOCK) ON vr.ProducedByInvoiceLineID = il.ID AND vr.[Document ID] = d.ID
WHERE vr.[Box Name] IN (@BoxName1, @BoxName2) AND vr.[Box Type] = 0 AND vr.Country = @Country AND d.[User ID] IN (SELECT UserID FROM @Users) AND (d.[Transaction Date] < @StartDate OR d.[Transaction Date] > @EndDate) AND d.[Transaction Date] >= @FiscalYearStart AND d.[Transaction Date] <= @FiscalYearEnd
GROUP BY s.ExtrastatInvoiceNumber, s.TotalExclVAT, s.Currency, ip.[Invoice Number], ip.Currency, MONTH(d.[Transaction Date]), YEAR(d.[Transaction Date])
END;
-- version 352
EXEC sp_rename 'dbo.Inbox.Locked', 'Status', 'COLUMN';
-- version 373
ALTER TABLE [dbo].VATReturnHistory  DROP COLUMN ID;
ALTER TABLE [dbo].VATReturnHistory   Add ID  int IDENTITY (1, 1) NOT NULL ;
-- version 374
ALTER TABLE [Customer Listing] DROP CONSTRAINT PK_CustomerListing;
ALTER TABLE [dbo].[Customer Listing]  DROP COLUMN ID;
ALTER TABLE [dbo].[Customer Listing]   Add ID  int IDENTITY (1, 1) NOT NULL ;
DROP INDEX [Customer Listing].IX_DocID_Customer_Listing;
ALTER TABLE [Customer Listing] ALTER COLUMN [Document ID] INT not null;
CREATE NONCLUSTERED INDEX [IX_DocID_Customer_Listing] ON [dbo].[Customer Listing] ([Document ID]);
-- version 382
ALTER TABLE [dbo].Intrastat   Add Orig_ID  int;
UPDATE [Intrastat] SET [Orig_ID] = [ID];
ALTER TABLE [dbo].Intrastat  DROP COLUMN ID;
ALTER TABLE [dbo].Intrastat   Add ID  int IDENTITY (1, 1) NOT NULL ;
UPDATE b    SET b.[Intrastat ID] = a.ID   FROM [Intrastat Lines] b   JOIN Intrastat a on b.[Intrastat ID] = a.Orig_ID;
ALTER TABLE [dbo].Intrastat  DROP COLUMN Orig_ID;
-- version 389
DELETE FROM CompanyCombinations WHERE (CompID NOT IN (SELECT ID FROM Companies WHERE ReporterType > 0)) OR (DivID NOT IN (SELECT ID FROM Companies WHERE ReporterType > 0));
ALTER TABLE [dbo].Companies   Add Orig_ID  int;
UPDATE [Companies] SET [Orig_ID] = [ID];
ALTER TABLE [dbo].Companies  DROP COLUMN ID;
ALTER TABLE [dbo].Companies   Add ID  int IDENTITY (1, 1) NOT NULL ;
UPDATE b    SET b.CompanyID = a.ID   FROM BaseReturnCache b   JOIN Companies a on b.CompanyID = a.Orig_ID;
UPDATE b    SET b.CompID = a.ID   FROM CompanyCombinations b   JOIN Companies a on b.CompID = a.Orig_ID;
UPDATE b    SET b.DivID = a.ID   FROM CompanyCombinations b   JOIN Companies a on b.DivID = a.Orig_ID;
UPDATE b    SET b.SupplierID = a.ID   FROM DeleteLog b   JOIN Companies a on b.SupplierID = a.Orig_ID;
UPDATE b    SET b.CustomerID = a.ID   FROM DeleteLog b   JOIN Companies a on b.CustomerID = a.Orig_ID;
UPDATE b    SET b.[User ID] = a.ID   FROM Documents b   JOIN Companies a on b.[User ID] = a.Orig_ID;
UPDATE b    SET b.ReporterID = a.ID   FROM DocumentsOnHold b   JOIN Companies a on b.ReporterID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM ExtrastatHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM ICListingHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM IntrastatHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM IntrastatToVATReference b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.[Customer ID] = a.ID   FROM [Invoice Properties] b   JOIN Companies a on b.[Customer ID] = a.Orig_ID;
UPDATE b    SET b.[Supplier ID] = a.ID   FROM [Invoice Properties] b   JOIN Companies a on b.[Supplier ID] = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM LocalListingHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM RefundListingHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM ReportingCombinations b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.Rep_UserID = a.ID   FROM ReportingCombinationsHistory b   JOIN Companies a on b.Rep_UserID = a.Orig_ID;
UPDATE b    SET b.CompanyID = a.ID   FROM UserAuthorizedCompanies b   JOIN Companies a on b.CompanyID = a.Orig_ID;
UPDATE b    SET b.[Company ID] = a.ID   FROM [VAT Numbers] b   JOIN Companies a on b.[Company ID] = a.Orig_ID;
UPDATE b    SET b.UserID = a.ID   FROM VATReturnHistory b   JOIN Companies a on b.UserID = a.Orig_ID;
UPDATE b    SET b.NamespaceID = a.ID   FROM Companies b   JOIN Companies a on b.NamespaceID = a.Orig_ID;
-- version 395
-- version 397
ALTER TABLE [dbo].[Invoice Properties]   Add ExtraDocumentData  XML ;
-- version 409
ALTER TABLE [dbo].[Database State]   Alter Column TestFile  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].DocumentsOnHold   Alter Column XML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null;
ALTER TABLE [dbo].EngineTransactionLog   Alter Column InputXML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null;
ALTER TABLE [dbo].EngineTransactionLog   Alter Column OutputXML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null;
ALTER TABLE [dbo].[Error Log]   Alter Column XML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ExtraReport   Alter Column AdditionalData  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].Inbox   Alter Column XML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null;
ALTER TABLE [dbo].Ledgers   Alter Column VATCodeExtraDescription  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].Reconciliation   Alter Column TaxableBasisBoxesXML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].Reconciliation   Alter Column VATBoxesXML  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ReportingCombinations   Alter Column ExtraDescription  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ReportingCombinations   Alter Column ExtraReports  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ReportingCombinationsHistory   Alter Column Rep_ExtraDescription  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ReportingCombinationsHistory   Alter Column Rep_ExtraReports  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].ReportingSettings   Alter Column ReportingSettingsValue  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS ;
ALTER TABLE [dbo].TransactionLog   Alter Column Message  nvarchar(MAX)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null;
-- version 411
UPDATE [Database State] SET TestFile = TestFile;
UPDATE [DocumentsOnHold] SET XML = XML;
UPDATE [EngineTransactionLog] SET InputXML = InputXML, OutputXML = OutputXML;
UPDATE [Error Log] SET XML = XML;
UPDATE [ExtraReport] SET AdditionalData = AdditionalData;
UPDATE [Inbox] SET XML = XML;
UPDATE [Ledgers] SET VATCodeExtraDescription = VATCodeExtraDescription;
UPDATE [Reconciliation] SET TaxableBasisBoxesXML = TaxableBasisBoxesXML, VATBoxesXML = VATBoxesXML;
UPDATE [ReportingCombinations] SET ExtraDescription = ExtraDescription, ExtraReports = ExtraReports;
UPDATE [ReportingCombinationsHistory] SET Rep_ExtraDescription = Rep_ExtraDescription, Rep_ExtraReports = Rep_ExtraReports;
UPDATE [ReportingSettings] SET ReportingSettingsValue = ReportingSettingsValue;
UPDATE [TransactionLog] SET Message = Message;
UPDATE [AttachedDocuments] SET AttachedDocument = AttachedDocument;
UPDATE [Documents] SET [Situation Data] = [Situation Data];
-- version 423
Insert into [dbo].UserRoleFunctions (RoleID,FunctionName) values(0,N'UserCanCheckForUpdates');
-- version 433
CREATE TABLE [dbo].DatabaseUpdateHistory (ID int IDENTITY (1, 1) NOT NULL ,uDate datetime not null, uDbVersion int not null, uProgType int not null,uProgVers nvarchar(25)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null,uMachine nvarchar(255)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null,uUserName nvarchar(255)  COLLATE SQL_Latin1_General_CP1_CI_AS  not null);
