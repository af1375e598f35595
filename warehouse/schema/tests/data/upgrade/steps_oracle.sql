-- version -1
CREATE TABLE Database_State (Version number);
-- version 0
INSERT INTO DATABASE_STATE (VERSION) VALUES (-1);
-- version 1
CREATE TABLE Extrastat (ID number default 0 , Document_ID number default 0 ,Extrastat_Country varchar2(2), Direction number default 0 , Transaction_Type number default 0 ,Country_Dispatch varchar2(2),Country_Arrival varchar2(2), ExtrastatContainer number default 0 );
CREATE TABLE Extrastat_Lines (ID number default 0  not null, Extrastat_ID number default 0 ,Extrastat_Code varchar2(20),Additional_Description varchar2(200),Quantity1 number(18,0),Unit1 varchar2(50),Quantity2 number(18,0),Unit2 varchar2(50),Commercial_Value number(18,0),Statistical_Value number(18,0),Commercial_Value_2 number(18,0),Statistical_Value_2 number(18,0),Region_Dispatch varchar2(50),Harbour_Dispatch varchar2(100),Region_Arrival varchar2(50),Harbour_Arrival varchar2(100),Mode_Of_Transport number(10,0),Delivery_Condition varchar2(3),Country_Origin varchar2(2),Nationality_Transport_Means varchar2(2));
CREATE SEQUENCE SEQ_Extrastat_Lines START WITH 1;
CREATE TRIGGER TR_Extrastat_Lines BEFORE INSERT ON Extrastat_Lines FOR EACH ROW  BEGIN  SELECT SEQ_Extrastat_Lines.nextval INTO :new.ID FROM dual; END;;
ALTER TABLE Error_Log   Add AdditionalDocumentReference  varchar2(250);
ALTER TABLE Error_Log   Add XML  CLOB;
CREATE TABLE Inbox (ID number not null,Document_Name varchar2(100) not null,XML CLOB not null);
CREATE SEQUENCE SEQ_INBOX START WITH 1;
CREATE TRIGGER TR_INBOX BEFORE INSERT ON INBOX  FOR EACH ROW  BEGIN  SELECT SEQ_INBOX.nextval INTO  :new.ID FROM dual; END;;
ALTER TABLE Intrastat_Lines   Add Invoice_Line_ID  number  default -1;
CREATE TABLE Invoice_Lines (ID number not null, Invoice_properties_ID number not null,DESCRIPTION varchar2(255) not null,Value_Excl_VAT FLOAT not null,Value_Excl_VAT_2 FLOAT,Value_Taxable_Basis FLOAT not null,Value_Taxable_Basis_2 FLOAT,Value_VAT FLOAT not null,Value_VAT_2 FLOAT,Value_Deductible_VAT FLOAT not null,Value_Deductible_VAT_2 FLOAT,Value_Non_Deductible_VAT FLOAT not null,Value_Non_Deductible_VAT_2 FLOAT,Applied_VAT_Rate FLOAT not null,Applied_VAT_Code varchar2(1),Country_Applied_VAT_Rate varchar2(2),Exemption_Reason varchar2(255),GOODTYPE varchar2(50),ITEMTYPE varchar2(50),TRANSACTIONTYPE varchar2(50),VATREVERSED FLOAT,VATREVERSED2 FLOAT);
CREATE SEQUENCE SEQ_Invoice_Lines START WITH 1;
CREATE TRIGGER TR_Invoice_Lines BEFORE INSERT  ON Invoice_Lines FOR EACH ROW  BEGIN  SELECT SEQ_Invoice_Lines.nextval  INTO :new.ID FROM dual; END;;
ALTER TABLE Ledgers   Add SequenceNumberToUse  varchar2(250);
CREATE TABLE ParentFiles (ID number not null,Filename varchar2(127),Insertion_date number(20,8) default 0);
CREATE SEQUENCE SEQ_PARENTFILES START WITH 1;
CREATE TRIGGER TR_PARENTFILES BEFORE INSERT ON PARENTFILES FOR EACH ROW  BEGIN  SELECT SEQ_PARENTFILES.nextval INTO :new.ID FROM dual; END;;
ALTER TABLE Documents   Add ParentDocumentID  number;
ALTER TABLE Invoice_Lines   Add GoodType  varchar2(50);
ALTER TABLE Invoice_Lines   Add ItemType  varchar2(50);
ALTER TABLE Invoice_Lines   Add TransactionType  varchar2(50);
ALTER TABLE Invoice_Lines   Add VATReversed  FLOAT;
ALTER TABLE Invoice_Lines   Add VATReversed2  FLOAT;
ALTER TABLE Invoice_Properties   Add DocumentType  number;
ALTER TABLE Intrastat_Lines   Add HireWorkValue  FLOAT;
ALTER TABLE Intrastat_Lines   Add HireWorkValue2  FLOAT;
ALTER TABLE Intrastat_Lines   Add DataReferenceDocument  varchar2(255);
ALTER TABLE Intrastat_Lines   Add DataReferenceDocumentLine  varchar2(255);
ALTER TABLE Documents   Add ProcessingDate  date;
-- version 12
CREATE TABLE CompanyCombinations (ID number default 0  not null, CompID number not null, DivID number not null);
-- version 29
-- version 40
-- version 53
-- version 54
CREATE TABLE VATNumberDueDates (VATNumberDueDatesID number PRIMARY KEY , VATNumberID number not null, ReturnType number not null, ReturnDay number default 1  not null, ReturnPeriod number default 1  not null);
CREATE SEQUENCE SEQ_VATNumberDueDates START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_VATNumberDueDates BEFORE INSERT ON VATNumberDueDates REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_VATNumberDueDates.nextval INTO :NEW.VATNumberDueDatesID FROM dual;  END; ;
-- version 74
CREATE TABLE Reconciliation (ID number PRIMARY KEY , DocumentID number not null,Country varchar2(4) not null,ProducedByVATCode varchar2(250), LedgerType number not null,SupplierName nvarchar2(100),SupplierCountry nvarchar2(4),SupplierVATNumber nvarchar2(30),CustomerName nvarchar2(100),CustomerCountry nvarchar2(4),CustomerVATNumber nvarchar2(30),Currency varchar2(4) not null,Total FLOAT not null,TaxableBasis FLOAT not null,VAT FLOAT not null,DeductibleVAT FLOAT not null,NonDeductibleVAT FLOAT not null,ReversedVAT FLOAT not null,TaxableBasisBoxesXML CLOB,VATBoxesXML CLOB);
CREATE SEQUENCE SEQ_Reconciliation START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_Reconciliation BEFORE INSERT ON Reconciliation REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_Reconciliation.nextval INTO :NEW.ID FROM dual;  END; ;
-- version 83
CREATE INDEX IX_DocIDInvNrInvDate ON Invoice_Properties(Document_ID, Invoice_Number, Invoice_Date);
-- version 92
ALTER TABLE ICListingHistoryLines RENAME COLUMN Triangulation to ListingLineType;
-- version 93
UPDATE ICLISTINGHISTORYLINES SET LISTINGLINETYPE = LISTINGLINETYPE + 1;
-- version 108
CREATE INDEX IX_CompID_Country ON VAT_Numbers (Company_ID, Country);
-- version 132
CREATE TABLE VATNumbersRefundProperties (ID number PRIMARY KEY , VATNumberID number not null,Bank_IBAN nvarchar2(40),Bank_BIC nvarchar2(15),Bank_Currency nvarchar2(5),Bank_Country nvarchar2(5),Bank_OwnerName nvarchar2(150), Bank_OwnerType number,Business_Nace nvarchar2(50),Repres_Name nvarchar2(150),Repres_Addres nvarchar2(250),Repres_Country nvarchar2(5),Repres_EMail nvarchar2(150),Repres_ID nvarchar2(70),Repres_IDCountry nvarchar2(5), Repres_IDTypeAuthorized number,Repres_IDDescr nvarchar2(150),Repres_Addres_Nr nvarchar2(50),Repres_Addres_Zip nvarchar2(50),Repres_Addres_City nvarchar2(150));
CREATE SEQUENCE SEQ_VATNumbersRefundProperties START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_VATNumbersRefundProperties BEFORE INSERT ON VATNumbersRefundProperties REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_VATNumbersRefundProperties.nextval INTO :NEW.ID FROM dual;  END; ;
-- version 137
CREATE INDEX IX_DocID_VATReturns ON VAT_Returns(Document_ID);
CREATE INDEX IX_DocID_Intrastat ON Intrastat(Document_ID);
CREATE INDEX IX_DocID_Ledgers ON Ledgers(Document_ID);
CREATE INDEX IX_DocID_Customer_Listing ON Customer_Listing(Document_ID);
CREATE INDEX IX_DocID_Quarterly_Sales_List ON Quarterly_Sales_Listing(Document_ID);
CREATE INDEX IX_DocID_RefundListing ON RefundListing(DocumentID);
-- version 150
-- version 182
ALTER TABLE ReportingCombinations   modify (Country  varchar2(2));
-- version 190
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalVATNumber;
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalAmount;
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalListingLineType;
-- version 200
DROP TABLE IntrastatHistory;
CREATE TABLE IntrastatHistory (ID number PRIMARY KEY , UserID number not null,Country varchar2(4) not null, ReturnType number default 0  not null, ReturnYear number not null, ReturnPeriod number not null, ReturnPeriodType number not null,DateSaved date not null,SavedBy varchar2(250) not null,CRC varchar2(40),ReturnStartDate date,ReturnEndDate date);
CREATE SEQUENCE SEQ_IntrastatHistory START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_IntrastatHistory BEFORE INSERT ON IntrastatHistory REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_IntrastatHistory.nextval INTO :NEW.ID FROM dual;  END; ;
DROP TABLE IntrastatHistoryLines;
CREATE TABLE IntrastatHistoryLines (ID number PRIMARY KEY , IntrastatHistoryID number not null,IntrastatCode varchar2(20),Quantity1 number(18,0),Unit1 varchar2(50),Quantity2 number(18,0),Unit2 varchar2(50),CountryOfTransaction varchar2(2),UserReference varchar2(2), TransactionType number not null,Region varchar2(50),InvoiceValue number(18,0),StatisticalValue number(18,0),Currency varchar2(3), TransportMethod number not null,DeliveryCondition varchar2(3),CountryOfOrigin varchar2(2),Harbour varchar2(100),VATNumber varchar2(100),Description varchar2(200),CommercialValueForeignCurrency number(18,0),StatisticalValueForeignCurrenc number(18,0),ForeignCurrency varchar2(3),VATPartner varchar2(100),Period date not null,Invoices varchar2(100),InvoiceIDs varchar2(100));
CREATE SEQUENCE SEQ_IntrastatHistoryLines START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_IntrastatHistoryLines BEFORE INSERT ON IntrastatHistoryLines REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_IntrastatHistoryLines.nextval INTO :NEW.ID FROM dual;  END; ;
-- version 229
ALTER TABLE DocumentsOnHold ADD PRIMARY KEY (ID);
-- version 237
ALTER TABLE Documents   Add ProcessedP  number  default 0;
-- version 268
ALTER TABLE ParentFiles  ADD CONSTRAINT PK_ParentFiles_ID PRIMARY KEY (ID);
-- version 277
-- version 285
CREATE TABLE ExtrastatHistoryLines (ID number PRIMARY KEY , ExtrastatHistoryID number not null,ExtrastatLineData XML  not null);
-- version 330
-- version 331
-- version 352
ALTER TABLE Inbox RENAME COLUMN Locked to Status;
-- version 373
ALTER TABLE VATReturnHistory  DROP COLUMN ID;
ALTER TABLE VATReturnHistory   Add ID  number PRIMARY KEY ;
-- version 374
ALTER TABLE [Customer Listing] DROP CONSTRAINT ID;
ALTER TABLE Customer_Listing  DROP COLUMN ID;
ALTER TABLE Customer_Listing   Add ID  number PRIMARY KEY ;
DROP INDEX IX_DocID_Customer_Listing;
ALTER TABLE CUSTOMER_LISTING ALTER COLUMN DOCUMENT_ID INT NOT NULL;
-- version 382
-- version 389
DELETE FROM COMPANYCOMBINATIONS WHERE (COMPID NOT IN (SELECT ID FROM COMPANIES WHERE REPORTERTYPE > 0)) OR (DIVID NOT IN (SELECT ID FROM COMPANIES WHERE REPORTERTYPE > 0));
-- version 395
-- version 397
ALTER TABLE Invoice_Properties   Add ExtraDocumentData  XML ;
-- version 409
ALTER TABLE Database_State   modify (TestFile  nvarchar2(MAX));
ALTER TABLE DocumentsOnHold   modify (XML  nvarchar2(MAX) not null);
ALTER TABLE EngineTransactionLog   modify (InputXML  nvarchar2(MAX) not null);
ALTER TABLE EngineTransactionLog   modify (OutputXML  nvarchar2(MAX) not null);
ALTER TABLE Error_Log   modify (XML  nvarchar2(MAX));
ALTER TABLE ExtraReport   modify (AdditionalData  nvarchar2(MAX));
ALTER TABLE Inbox   modify (XML  nvarchar2(MAX) not null);
ALTER TABLE Ledgers   modify (VATCodeExtraDescription  nvarchar2(MAX));
ALTER TABLE Reconciliation   modify (TaxableBasisBoxesXML  nvarchar2(MAX));
ALTER TABLE Reconciliation   modify (VATBoxesXML  nvarchar2(MAX));
ALTER TABLE ReportingCombinations   modify (ExtraDescription  nvarchar2(MAX));
ALTER TABLE ReportingCombinations   modify (ExtraReports  nvarchar2(MAX));
ALTER TABLE ReportingCombinationsHistory   modify (Rep_ExtraDescription  nvarchar2(MAX));
ALTER TABLE ReportingCombinationsHistory   modify (Rep_ExtraReports  nvarchar2(MAX));
ALTER TABLE ReportingSettings   modify (ReportingSettingsValue  nvarchar2(MAX));
ALTER TABLE TransactionLog   modify (Message  nvarchar2(MAX) not null);
-- version 411
-- version 423
Insert into UserRoleFunctions (RoleID,FunctionName) values(0,N'UserCanCheckForUpdates');
-- version 433
CREATE TABLE DatabaseUpdateHistory (ID number PRIMARY KEY ,uDate date not null, uDbVersion number not null, uProgType number not null,uProgVers nvarchar2(25) not null,uMachine nvarchar2(255) not null,uUserName nvarchar2(255) not null);
CREATE SEQUENCE SEQ_DatabaseUpdateHistory START WITH 1 INCREMENT BY 1;
CREATE OR REPLACE TRIGGER TR_DatabaseUpdateHistory BEFORE INSERT ON DatabaseUpdateHistory REFERENCING NEW AS NEW FOR EACH ROW BEGIN   SELECT SEQ_DatabaseUpdateHistory.nextval INTO :NEW.ID FROM dual;  END; ;
