-- version -1
CREATE TABLE Database_State (Version int);
-- version 0
INSERT INTO DATABASE_STATE (VERSION) VALUES (-1);
-- version 1
CREATE TABLE Extrastat (ID int WITH DEFAULT 0 , Document_ID int WITH DEFAULT 0 ,Extrastat_Country varchar(2), Direction int WITH DEFAULT 0 , Transaction_Type int WITH DEFAULT 0 ,Country_Dispatch varchar(2),Country_Arrival varchar(2), ExtrastatContainer int WITH DEFAULT 0 );
ALTER TABLE Error_Log   Add AdditionalDocumentReference  varchar(250);
ALTER TABLE Intrastat_Lines   Add Invoice_Line_ID  int  WITH DEFAULT -1;
ALTER TABLE Ledgers   Add SequenceNumberToUse  varchar(250);
ALTER TABLE Documents   Add ParentDocumentID  int;
ALTER TABLE Invoice_Lines   Add GoodType  varchar(50);
ALTER TABLE Invoice_Lines   Add ItemType  varchar(50);
ALTER TABLE Invoice_Lines   Add TransactionType  varchar(50);
ALTER TABLE Invoice_Lines   Add VATReversed  Double;
ALTER TABLE Invoice_Lines   Add VATReversed2  Double;
ALTER TABLE Invoice_Properties   Add DocumentType  int;
ALTER TABLE Intrastat_Lines   Add HireWorkValue  Double;
ALTER TABLE Intrastat_Lines   Add HireWorkValue2  Double;
ALTER TABLE Intrastat_Lines   Add DataReferenceDocument  varchar(255);
ALTER TABLE Intrastat_Lines   Add DataReferenceDocumentLine  varchar(255);
ALTER TABLE Documents   Add ProcessingDate  date;
-- version 12
CREATE TABLE CompanyCombinations (ID int WITH DEFAULT 0  not null, CompID int not null, DivID int not null);
-- version 29
-- version 40
-- raises: Adding primary key to the table Ledgers is not yet implemented for this database type: 4
-- version 53
-- version 54
CREATE TABLE VATNumberDueDates (VATNumberDueDatesID int GENERATED ALWAYS AS IDENTITY , VATNumberID int not null, ReturnType int not null, ReturnDay int WITH DEFAULT 1  not null, ReturnPeriod int WITH DEFAULT 1  not null);
-- version 74
CREATE TABLE Reconciliation (ID int GENERATED ALWAYS AS IDENTITY , DocumentID int not null,Country varchar(4) not null,ProducedByVATCode varchar(250), LedgerType int not null,SupplierName varchar(100),SupplierCountry varchar(4),SupplierVATNumber varchar(30),CustomerName varchar(100),CustomerCountry varchar(4),CustomerVATNumber varchar(30),Currency varchar(4) not null,Total Double not null,TaxableBasis Double not null,VAT Double not null,DeductibleVAT Double not null,NonDeductibleVAT Double not null,ReversedVAT Double not null,TaxableBasisBoxesXML CLOB(20000000),VATBoxesXML CLOB(20000000));
-- version 83
CREATE INDEX IX_DocIDInvNrInvDate ON Invoice_Properties(Document_ID, Invoice_Number, Invoice_Date) COLLECT STATISTICS ;
-- version 92
-- version 93
UPDATE ICLISTINGHISTORYLINES SET LISTINGLINETYPE = LISTINGLINETYPE + 1;
-- version 108
-- version 132
CREATE TABLE VATNumbersRefundProperties (ID int GENERATED ALWAYS AS IDENTITY , VATNumberID int not null,Bank_IBAN varchar(40),Bank_BIC varchar(15),Bank_Currency varchar(5),Bank_Country varchar(5),Bank_OwnerName varchar(150), Bank_OwnerType int,Business_Nace varchar(50),Repres_Name varchar(150),Repres_Addres varchar(250),Repres_Country varchar(5),Repres_EMail varchar(150),Repres_ID varchar(70),Repres_IDCountry varchar(5), Repres_IDTypeAuthorized int,Repres_IDDescr varchar(150),Repres_Addres_Nr varchar(50),Repres_Addres_Zip varchar(50),Repres_Addres_City varchar(150));
-- version 137
CREATE INDEX IX_DocID_VATReturns ON VAT_Returns(Document_ID) COLLECT STATISTICS ;
CREATE INDEX IX_DocID_Intrastat ON Intrastat(Document_ID) COLLECT STATISTICS ;
CREATE INDEX IX_DocID_Ledgers ON Ledgers(Document_ID) COLLECT STATISTICS ;
CREATE INDEX IX_DocID_Customer_Listing ON Customer_Listing(Document_ID) COLLECT STATISTICS ;
CREATE INDEX IX_DocID_Quarterly_Sales_Listing ON Quarterly_Sales_Listing(Document_ID) COLLECT STATISTICS ;
CREATE INDEX IX_DocID_RefundListing ON RefundListing(DocumentID) COLLECT STATISTICS ;
-- version 150
-- version 182
-- version 190
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalVATNumber;
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalAmount;
ALTER TABLE Quarterly_Sales_Listing  DROP COLUMN OriginalListingLineType;
-- version 200
DROP TABLE IntrastatHistory;
CREATE TABLE IntrastatHistory (ID int GENERATED ALWAYS AS IDENTITY , UserID int not null,Country varchar(4) not null, ReturnType int WITH DEFAULT 0  not null, ReturnYear int not null, ReturnPeriod int not null, ReturnPeriodType int not null,DateSaved date not null,SavedBy varchar(250) not null,CRC varchar(40),ReturnStartDate date,ReturnEndDate date);
DROP TABLE IntrastatHistoryLines;
CREATE TABLE IntrastatHistoryLines (ID int GENERATED ALWAYS AS IDENTITY , IntrastatHistoryID int not null,IntrastatCode varchar(20),Quantity1 decimal(18,0),Unit1 varchar(50),Quantity2 decimal(18,0),Unit2 varchar(50),CountryOfTransaction varchar(2),UserReference varchar(2), TransactionType int not null,Region varchar(50),InvoiceValue decimal(18,0),StatisticalValue decimal(18,0),Currency varchar(3), TransportMethod int not null,DeliveryCondition varchar(3),CountryOfOrigin varchar(2),Harbour varchar(100),VATNumber varchar(100),Description varchar(200),CommercialValueForeignCurrency decimal(18,0),StatisticalValueForeignCurrenc decimal(18,0),ForeignCurrency varchar(3),VATPartner varchar(100),Period date not null,Invoices varchar(100),InvoiceIDs varchar(100));
-- version 229
ALTER TABLE DocumentsOnHold ADD PRIMARY KEY (ID);
-- version 237
ALTER TABLE Documents   Add ProcessedP  int  WITH DEFAULT 0;
-- version 268
ALTER TABLE ParentFiles  ADD CONSTRAINT PK_ParentFiles_ID PRIMARY KEY (ID);
-- version 277
-- version 285
CREATE TABLE ExtrastatHistoryLines (ID int GENERATED ALWAYS AS IDENTITY , ExtrastatHistoryID int not null,ExtrastatLineData XML  not null);
-- version 330
-- version 331
-- version 352
ALTER TABLE Inbox RENAME COLUMN Locked to Status;
-- version 373
ALTER TABLE VATReturnHistory  DROP COLUMN ID;
ALTER TABLE VATReturnHistory   Add ID  int GENERATED ALWAYS AS IDENTITY ;
-- version 374
ALTER TABLE [Customer Listing] DROP CONSTRAINT ID;
ALTER TABLE Customer_Listing  DROP COLUMN ID;
ALTER TABLE Customer_Listing   Add ID  int GENERATED ALWAYS AS IDENTITY ;
DROP INDEX IX_DocID_Customer_Listing;
ALTER TABLE CUSTOMER_LISTING ALTER COLUMN DOCUMENT_ID INT NOT NULL;
-- version 382
-- version 389
DELETE FROM COMPANYCOMBINATIONS WHERE (COMPID NOT IN (SELECT ID FROM COMPANIES WHERE REPORTERTYPE > 0)) OR (DIVID NOT IN (SELECT ID FROM COMPANIES WHERE REPORTERTYPE > 0));
-- version 395
-- version 397
ALTER TABLE Invoice_Properties   Add ExtraDocumentData  XML ;
-- version 409
ALTER TABLE Database_State   ALTER COLUMN TestFile SET DATA TYPE varchar(MAX);
ALTER TABLE DocumentsOnHold   ALTER COLUMN XML SET DATA TYPE varchar(MAX);
ALTER TABLE EngineTransactionLog   ALTER COLUMN InputXML SET DATA TYPE varchar(MAX);
ALTER TABLE EngineTransactionLog   ALTER COLUMN OutputXML SET DATA TYPE varchar(MAX);
ALTER TABLE Error_Log   ALTER COLUMN XML SET DATA TYPE varchar(MAX);
ALTER TABLE ExtraReport   ALTER COLUMN AdditionalData SET DATA TYPE varchar(MAX);
ALTER TABLE Inbox   ALTER COLUMN XML SET DATA TYPE varchar(MAX);
ALTER TABLE Ledgers   ALTER COLUMN VATCodeExtraDescription SET DATA TYPE varchar(MAX);
ALTER TABLE Reconciliation   ALTER COLUMN TaxableBasisBoxesXML SET DATA TYPE varchar(MAX);
ALTER TABLE Reconciliation   ALTER COLUMN VATBoxesXML SET DATA TYPE varchar(MAX);
ALTER TABLE ReportingCombinations   ALTER COLUMN ExtraDescription SET DATA TYPE varchar(MAX);
ALTER TABLE ReportingCombinations   ALTER COLUMN ExtraReports SET DATA TYPE varchar(MAX);
ALTER TABLE ReportingCombinationsHistory   ALTER COLUMN Rep_ExtraDescription SET DATA TYPE varchar(MAX);
ALTER TABLE ReportingCombinationsHistory   ALTER COLUMN Rep_ExtraReports SET DATA TYPE varchar(MAX);
ALTER TABLE ReportingSettings   ALTER COLUMN ReportingSettingsValue SET DATA TYPE varchar(MAX);
ALTER TABLE TransactionLog   ALTER COLUMN Message SET DATA TYPE varchar(MAX);
-- version 411
-- version 423
Insert into UserRoleFunctions (RoleID,FunctionName) values(0,N'UserCanCheckForUpdates');
-- version 433
CREATE TABLE DatabaseUpdateHistory (ID int GENERATED ALWAYS AS IDENTITY ,uDate date not null, uDbVersion int not null, uProgType int not null,uProgVers varchar(25) not null,uMachine varchar(255) not null,uUserName varchar(255) not null);
