// Build-time generator of the reporting-document binding. Reads the property tables
// (tables/*.table) and writes the node interfaces and classes (header and source) and the
// schema of the format, so that element names, kinds and order live in one place: the schema's
// sequences, the child order by which the node layer places the elements it creates and the
// child order that ReportingDocumentChildOrder gives for an element's path are all the table
// order.
//
// Usage: binding_generator <out.h> <out.cpp> <out.xsd> <table>...
//
// Table syntax: "# ..." comments; "type <Name> [named] [root=<Element>] [content=text|date|any]
// [anyattr]" starts a node type (interface IXML<Name>, class TXML<Name>); each indented row is
// "<kind> [<node type>] <element or @attribute> [options]" with the kinds text, date, integer,
// number, boolean (an element, or an attribute when written @kind), node, list, numbers (a list
// of plain numbers), nolist (a declared list that is never made) and schema (an element, or with
// @schema an attribute, that the schema allows and that has no property). Options: max=<length>
// (a text row's longest text), many (the element may repeat; a property still reaches the first
// one), attrs=<name>,... (a text or schema element carries these attributes, none of them a
// property), as=<kind> (the value kind of a schema row: text unless given) and or=<kind> (the
// schema takes a value of this other kind too, which the property does not read).

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
  std::string kind;  // text date integer number boolean node list numbers nolist schema
  bool attribute = false;
  std::string type;  // node/list item type or nolist interface
  std::string name;
  int maxLength = 0;
  bool many = false;
  std::vector<std::string> attributes;  // attrs=: attributes of the element, no property
  std::string schemaKind = "text";      // as=: the value kind of a schema row
  std::string otherKind;                // or=: a further value kind the schema takes
  int line = 0;
};

struct Type {
  std::string name;
  bool named = false;
  std::string root;
  std::string content;  // "", text, date, any
  bool anyAttr = false;
  std::vector<Row> rows;
  std::string file;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& message) {
  std::cerr << file << ":" << line << ": " << message << "\n";
  std::exit(1);
}

std::vector<std::string> Split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

void ReadTable(const std::string& file, std::vector<Type>& types) {
  std::ifstream in(file);
  if (!in) Fail(file, 0, "cannot open");
  std::string line;
  int number = 0;
  Type* current = nullptr;
  while (std::getline(in, line)) {
    ++number;
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    const auto words = Split(line);
    if (words.empty()) continue;
    if (words[0] == "type") {
      if (words.size() < 2) Fail(file, number, "type without a name");
      types.push_back(Type{});
      current = &types.back();
      current->name = words[1];
      current->file = file;
      for (size_t i = 2; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "named") {
          current->named = true;
        } else if (w == "anyattr") {
          current->anyAttr = true;
        } else if (w.rfind("root=", 0) == 0) {
          current->root = w.substr(5);
        } else if (w.rfind("content=", 0) == 0) {
          current->content = w.substr(8);
          if (current->content != "text" && current->content != "date" && current->content != "any") {
            Fail(file, number, "unknown content " + current->content);
          }
        } else {
          Fail(file, number, "unknown type option " + w);
        }
      }
      continue;
    }
    if (current == nullptr) Fail(file, number, "row outside a type");
    Row row;
    row.line = number;
    size_t i = 0;
    row.kind = words[i++];
    if (row.kind[0] == '@') {
      row.attribute = true;
      row.kind = row.kind.substr(1);
    }
    static const std::set<std::string> kValueKinds = {"text", "date", "integer", "number", "boolean"};
    static const std::set<std::string> kTypedKinds = {"node", "list", "nolist"};
    if (kTypedKinds.count(row.kind)) {
      if (row.attribute) Fail(file, number, "an attribute cannot be a " + row.kind);
      if (i >= words.size()) Fail(file, number, "missing node type");
      row.type = words[i++];
    } else if (!kValueKinds.count(row.kind) && row.kind != "numbers" && row.kind != "schema") {
      Fail(file, number, "unknown kind " + row.kind);
    }
    if (row.attribute && !kValueKinds.count(row.kind) && row.kind != "schema") Fail(file, number, "bad attribute kind");
    if (i >= words.size()) Fail(file, number, "missing name");
    row.name = words[i++];
    const bool valueElement = !row.attribute && (kValueKinds.count(row.kind) || row.kind == "schema");
    for (; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w.rfind("max=", 0) == 0) {
        row.maxLength = std::atoi(w.c_str() + 4);
        if (row.kind != "text" || row.maxLength <= 0) Fail(file, number, "max= needs a text row and a length");
      } else if (w == "many") {
        if (!valueElement) Fail(file, number, "many needs an element row of a value");
        row.many = true;
      } else if (w.rfind("attrs=", 0) == 0) {
        if (row.attribute || (row.kind != "text" && row.kind != "schema")) Fail(file, number, "attrs= needs a text element");
        std::istringstream names(w.substr(6));
        std::string name;
        while (std::getline(names, name, ',')) {
          if (name.empty()) Fail(file, number, "empty attribute name");
          row.attributes.push_back(name);
        }
      } else if (w.rfind("as=", 0) == 0) {
        row.schemaKind = w.substr(3);
        if (row.kind != "schema" || (!kValueKinds.count(row.schemaKind) && row.schemaKind != "numbers"))
          Fail(file, number, "as= needs a schema row and a value kind");
        if (row.attribute && row.schemaKind == "numbers") Fail(file, number, "an attribute holds one value");
      } else if (w.rfind("or=", 0) == 0) {
        row.otherKind = w.substr(3);
        if (!kValueKinds.count(row.kind) || !kValueKinds.count(row.otherKind) || row.otherKind == row.kind ||
            row.maxLength > 0)
          Fail(file, number, "or= needs a row of a value kind, another value kind and no max=");
      } else {
        Fail(file, number, "unknown row option " + w);
      }
    }
    if (row.maxLength > 0 && !row.attributes.empty()) Fail(file, number, "max= and attrs= together");
    for (const Row& other : current->rows) {
      if (other.name == row.name && other.attribute == row.attribute) Fail(file, number, "duplicate " + row.name);
    }
    current->rows.push_back(row);
  }
}

std::string CppType(const Row& r) {
  if (r.kind == "text" || r.kind == "date") return "QString";
  if (r.kind == "integer") return "int";
  if (r.kind == "number") return "double";
  if (r.kind == "boolean") return "bool";
  if (r.kind == "node") return "std::shared_ptr<IXML" + r.type + ">";
  if (r.kind == "list") return "std::shared_ptr<IXML" + r.type + "List>";
  if (r.kind == "numbers") return "std::shared_ptr<IXMLDoubleList>";
  if (r.kind == "nolist") return "std::shared_ptr<IXML" + r.type + ">";
  return "";
}

bool HasProperty(const Row& r) { return r.kind != "schema"; }
bool Writable(const Row& r) {
  return r.kind == "text" || r.kind == "date" || r.kind == "integer" || r.kind == "number" || r.kind == "boolean";
}
std::string SetterArg(const Row& r) {
  const std::string t = CppType(r);
  return t == "QString" ? "const QString& Value" : t + " Value";
}
bool Registers(const Row& r) { return r.kind == "node" || r.kind == "list"; }
bool MakesList(const Row& r) { return r.kind == "list" || r.kind == "numbers"; }
// A type whose content is a sequence of child elements carries their order, in which the node
// layer places the elements it creates.
bool HasChildOrder(const Type& t) {
  if (!t.content.empty()) return false;
  for (const Row& r : t.rows) {
    if (!r.attribute) return true;
  }
  return false;
}
bool NeedsAfterConstruction(const Type& t) {
  for (const Row& r : t.rows) {
    if (Registers(r) || MakesList(r)) return true;
  }
  return false;
}

std::string Accessor(const Row& r) {
  std::string kind = r.kind == "date" ? "text" : r.kind;
  kind[0] = static_cast<char>(std::toupper(kind[0]));
  if (kind == "Text" || kind == "Integer" || kind == "Number" || kind == "Boolean") return (r.attribute ? "Attr" : "Child") + kind;
  return "";
}

void WriteHeader(std::ostream& h, const std::vector<Type>& types, const std::set<std::string>& listItems,
                 const std::set<std::string>& nolists) {
  h << "#pragma once\n"
       "// Node interfaces and classes of the reporting-document XML, generated from the property\n"
       "// tables of reporting_document/binding/tables. Do not edit: edit the tables.\n\n"
       "#include \"reporting_document/binding/xml_node.h\"\n\n"
       "#include <QString>\n#include <QStringView>\n\n#include <memory>\n#include <span>\n\n";
  for (const Type& t : types) h << "class IXML" << t.name << ";\n";
  for (const std::string& item : listItems) h << "class IXML" << item << "List;\n";
  for (const std::string& nl : nolists) h << "class IXML" << nl << ";\n";
  for (const Type& t : types) h << "class TXML" << t.name << ";\n";
  for (const std::string& item : listItems) h << "class TXML" << item << "List;\n";
  h << "\n"
       "// The schema's sequence of the child elements of the element at Path: the element names from\n"
       "// the document's root element down, \"/\" between them (\"ReportingDocument/InvoiceProperties\").\n"
       "// Empty for a path the format does not have and for an element whose content is no sequence.\n"
       "std::span<const char* const> ReportingDocumentChildOrder(QStringView Path);\n\n";
  // Node interfaces: getters in table order, then setters of the writable properties.
  for (const Type& t : types) {
    h << "class IXML" << t.name << " : public virtual IXMLNode {\n public:\n";
    for (const Row& r : t.rows) {
      if (HasProperty(r)) h << "  virtual " << CppType(r) << " " << r.name << "() = 0;\n";
    }
    for (const Row& r : t.rows) {
      if (Writable(r)) h << "  virtual void Set" << r.name << "(" << SetterArg(r) << ") = 0;\n";
    }
    h << "};\n\n";
  }
  for (const std::string& item : listItems) {
    h << "class IXML" << item << "List : public virtual IXMLNodeCollection {\n public:\n"
      << "  virtual std::shared_ptr<IXML" << item << "> Add() = 0;\n"
      << "  virtual std::shared_ptr<IXML" << item << "> Insert(int Index) = 0;\n"
      << "  virtual std::shared_ptr<IXML" << item << "> Items(int Index) = 0;\n};\n\n";
  }
  for (const std::string& nl : nolists) {
    h << "// Declared for the format; no list of it is ever made.\n"
      << "class IXML" << nl << " : public virtual IXMLNodeCollection {};\n\n";
  }
  for (const Type& t : types) {
    h << "class TXML" << t.name << " : public TXMLNode, public IXML" << t.name << " {\n public:\n";
    if (HasChildOrder(t)) h << "  TXML" << t.name << "();\n";
    for (const Row& r : t.rows) {
      if (HasProperty(r)) h << "  " << CppType(r) << " " << r.name << "() override;\n";
    }
    for (const Row& r : t.rows) {
      if (Writable(r)) h << "  void Set" << r.name << "(" << SetterArg(r) << ") override;\n";
    }
    bool fields = false;
    for (const Row& r : t.rows) fields = fields || MakesList(r) || r.kind == "nolist";
    if (NeedsAfterConstruction(t)) h << "\n protected:\n  void AfterConstruction() override;\n";
    if (fields) {
      h << "\n private:\n";
      for (const Row& r : t.rows) {
        if (r.kind == "list") h << "  TXML" << r.type << "List* F" << r.name << " = nullptr;\n";
        if (r.kind == "numbers") h << "  TXMLDoubleList* F" << r.name << " = nullptr;\n";
        if (r.kind == "nolist") h << "  IXML" << r.type << "* F" << r.name << " = nullptr;\n";
      }
    }
    h << "};\n\n";
  }
  for (const std::string& item : listItems) {
    h << "class TXML" << item << "List final : public TXMLTypedNodeCollection<IXML" << item << "List, IXML" << item
      << "> {};\n";
  }
}

// The path of every element below a root element of the format whose content is a sequence,
// with that sequence: the node and list rows followed from each type that names a root.
void WriteChildOrderPaths(std::ostream& c, const std::vector<Type>& types) {
  std::map<std::string, const Type*> byName;
  for (const Type& t : types) byName[t.name] = &t;
  c << "struct TChildOrderPath {\n  const char* Path;\n  std::span<const char* const> Order;\n};\n\n"
       "const TChildOrderPath kChildOrderPaths[] = {\n";
  std::vector<std::string> inside;
  std::function<void(const Type&, const std::string&)> walk = [&](const Type& t, const std::string& path) {
    for (const std::string& name : inside) {
      if (name == t.name) Fail(t.file, 0, "node type contains itself: " + t.name);
    }
    if (HasChildOrder(t)) c << "    {\"" << path << "\", k" << t.name << "Order},\n";
    inside.push_back(t.name);
    for (const Row& r : t.rows) {
      if (r.kind == "node" || r.kind == "list") walk(*byName.at(r.type), path + "/" + r.name);
    }
    inside.pop_back();
  };
  for (const Type& t : types) {
    if (!t.root.empty()) walk(t, t.root);
  }
  c << "};\n\n";
}

void WriteSource(std::ostream& c, const std::vector<Type>& types) {
  c << "// Generated from the property tables of reporting_document/binding/tables. Do not edit.\n\n"
       "#include \"reporting_document/binding/reporting_document_nodes.h\"\n\n"
       "namespace {\n\n";
  for (const Type& t : types) {
    bool any = false;
    for (const Row& r : t.rows) any = any || Registers(r);
    if (!any) continue;
    c << "const TXMLChildNodeClass k" << t.name << "Children[] = {\n";
    for (const Row& r : t.rows) {
      if (Registers(r)) c << "    {\"" << r.name << "\", &NewXMLNode<TXML" << r.type << ">},\n";
    }
    c << "};\n\n";
  }
  for (const Type& t : types) {
    if (!HasChildOrder(t)) continue;
    c << "const char* const k" << t.name << "Order[] = {\n";
    for (const Row& r : t.rows) {
      if (!r.attribute) c << "    \"" << r.name << "\",\n";
    }
    c << "};\n\n";
  }
  WriteChildOrderPaths(c, types);
  c << "}  // namespace\n\n";
  c << "std::span<const char* const> ReportingDocumentChildOrder(QStringView Path) {\n"
       "  for (const TChildOrderPath& entry : kChildOrderPaths)\n"
       "    if (Path == QLatin1StringView(entry.Path)) return entry.Order;\n"
       "  return {};\n"
       "}\n\n";
  for (const Type& t : types) {
    const std::string cls = "TXML" + t.name;
    if (HasChildOrder(t)) c << cls << "::" << cls << "() { SetChildOrder(k" << t.name << "Order); }\n\n";
    if (NeedsAfterConstruction(t)) {
      c << "void " << cls << "::AfterConstruction() {\n";
      bool any = false;
      for (const Row& r : t.rows) any = any || Registers(r);
      if (any) c << "  RegisterChildNodes(k" << t.name << "Children);\n";
      for (const Row& r : t.rows) {
        if (r.kind == "list") {
          c << "  F" << r.name << " = CreateCollection<TXML" << r.type << "List>(\"" << r.name << "\", &NewXMLNode<TXML"
            << r.type << ">);\n";
        } else if (r.kind == "numbers") {
          c << "  F" << r.name << " = CreateCollection<TXMLDoubleList>(\"" << r.name << "\", &NewXMLNode<TXMLNode>);\n";
        }
      }
      c << "}\n\n";
    }
    for (const Row& r : t.rows) {
      if (!HasProperty(r)) continue;
      c << CppType(r) << " " << cls << "::" << r.name << "() { ";
      if (r.kind == "node") {
        c << "return GetChildNodeAs<IXML" << r.type << ">(\"" << r.name << "\");";
      } else if (r.kind == "list") {
        c << "return HandleTo<IXML" << r.type << "List>(F" << r.name << ");";
      } else if (r.kind == "numbers") {
        c << "return HandleTo<IXMLDoubleList>(F" << r.name << ");";
      } else if (r.kind == "nolist") {
        c << "return nullptr;";
      } else {
        c << "return Get" << Accessor(r) << "(\"" << r.name << "\");";
      }
      c << " }\n";
    }
    for (const Row& r : t.rows) {
      if (!Writable(r)) continue;
      c << "void " << cls << "::Set" << r.name << "(" << SetterArg(r) << ") { Set" << Accessor(r) << "(\"" << r.name
        << "\", Value); }\n";
    }
    c << "\n";
  }
}

// ------------------------------------------------------------------------------------------
// The schema. Named complex types come first, then the global elements, so that a search for
// a type name by its "name" attribute meets the type before any element of that name.

std::string KindName(const std::string& Kind) {
  std::string name = Kind;
  name[0] = static_cast<char>(std::toupper(name[0]));
  return name;
}

// The union that takes the values of both kinds, named after them ("IntegerOrDateText").
std::string UnionType(const Row& r) { return KindName(r.kind) + "Or" + KindName(r.otherKind) + "Text"; }

// The value types of the properties. Every one takes the empty text, which a read of an absent
// element or attribute leaves behind; otherwise each holds exactly what the binding reads and
// writes for its kind: numbers are finite doubles, integers 32-bit, dates "yyyy-mm-dd" of the
// years 1 to 9999 (the calendar checked, without time zone or surrounding blanks).
std::string XsType(const Row& r) {
  if (r.kind == "schema") {
    Row value = r;
    value.kind = r.schemaKind;
    return XsType(value);
  }
  if (!r.otherKind.empty()) return UnionType(r);
  if (r.kind == "text") return "xs:string";
  if (r.kind == "date") return "DateText";
  if (r.kind == "integer") return "IntegerText";
  if (r.kind == "number" || r.kind == "numbers") return "NumberText";
  if (r.kind == "boolean") return "BooleanText";
  return "";
}

const char* const kValueTypes = R"(  <xs:simpleType name="EmptyText">
    <xs:restriction base="xs:string">
      <xs:enumeration value=""/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="FiniteDouble">
    <xs:restriction base="xs:double">
      <xs:minInclusive value="-1.7976931348623157E308"/>
      <xs:maxInclusive value="1.7976931348623157E308"/>
    </xs:restriction>
  </xs:simpleType>
  <xs:simpleType name="NumberText">
    <xs:union memberTypes="FiniteDouble EmptyText"/>
  </xs:simpleType>
  <xs:simpleType name="IntegerText">
    <xs:union memberTypes="xs:int EmptyText"/>
  </xs:simpleType>
  <xs:simpleType name="BooleanText">
    <xs:union memberTypes="xs:boolean EmptyText"/>
  </xs:simpleType>
  <xs:simpleType name="DateText">
    <xs:restriction base="xs:string">
      <xs:pattern value=")"
                                "(((000[1-9]|00[1-9][0-9]|0[1-9][0-9]{2}|[1-9][0-9]{3})-"
                                "((0[13578]|1[02])-(0[1-9]|[12][0-9]|3[01])|(0[469]|11)-(0[1-9]|[12][0-9]|30)|"
                                "02-(0[1-9]|1[0-9]|2[0-8])))|"
                                "(([0-9]{2}(0[48]|[2468][048]|[13579][26])|(0[48]|[2468][048]|[13579][26])00)-02-29))?"
                                R"("/>
    </xs:restriction>
  </xs:simpleType>
)";

class SchemaWriter {
 public:
  SchemaWriter(std::ostream& out, const std::map<std::string, const Type*>& byName) : out_(out), byName_(byName) {}

  void Indent(int level) { out_ << std::string(static_cast<size_t>(level) * 2, ' '); }

  const Type& Lookup(const Row& r) {
    auto it = byName_.find(r.type);
    if (it == byName_.end()) {
      std::cerr << "unknown node type " << r.type << " of " << r.name << "\n";
      std::exit(1);
    }
    return *it->second;
  }

  void ComplexType(const Type& t, int level, const std::string& nameAttribute) {
    Indent(level);
    out_ << "<xs:complexType" << nameAttribute << (t.content == "any" ? " mixed=\"true\"" : "") << ">\n";
    if (t.content == "any") {
      Indent(level + 1);
      out_ << "<xs:sequence>\n";
      Indent(level + 2);
      out_ << "<xs:any minOccurs=\"0\" maxOccurs=\"unbounded\" processContents=\"skip\"/>\n";
      Indent(level + 1);
      out_ << "</xs:sequence>\n";
      Indent(level + 1);
      out_ << "<xs:anyAttribute processContents=\"skip\"/>\n";
    } else if (t.content == "text" || t.content == "date") {
      Indent(level + 1);
      out_ << "<xs:simpleContent>\n";
      Indent(level + 2);
      out_ << "<xs:extension base=\"" << (t.content == "date" ? "DateText" : "xs:string") << "\">\n";
      Attributes(t, level + 3);
      Indent(level + 2);
      out_ << "</xs:extension>\n";
      Indent(level + 1);
      out_ << "</xs:simpleContent>\n";
    } else {
      Indent(level + 1);
      out_ << "<xs:sequence>\n";
      for (const Row& r : t.rows) {
        if (!r.attribute) Element(r, level + 2);
      }
      Indent(level + 1);
      out_ << "</xs:sequence>\n";
      Attributes(t, level + 1);
    }
    Indent(level);
    out_ << "</xs:complexType>\n";
  }

  void Attributes(const Type& t, int level) {
    for (const Row& r : t.rows) {
      if (!r.attribute) continue;
      Indent(level);
      out_ << "<xs:attribute name=\"" << r.name << "\" type=\"" << XsType(r) << "\"/>\n";
    }
    if (t.anyAttr) {
      Indent(level);
      out_ << "<xs:anyAttribute processContents=\"skip\"/>\n";
    }
  }

  void Element(const Row& r, int level) {
    const bool repeated = r.kind == "list" || r.kind == "numbers" || r.kind == "nolist" || r.many ||
                          (r.kind == "schema" && r.schemaKind == "numbers");
    const std::string occurs = std::string(" minOccurs=\"0\"") + (repeated ? " maxOccurs=\"unbounded\"" : "");
    Indent(level);
    if (r.kind == "node" || r.kind == "list") {
      const Type& t = Lookup(r);
      if (t.named) {
        out_ << "<xs:element name=\"" << r.name << "\" type=\"" << t.name << "\"" << occurs << "/>\n";
      } else {
        out_ << "<xs:element name=\"" << r.name << "\"" << occurs << ">\n";
        ComplexType(t, level + 1, "");
        Indent(level);
        out_ << "</xs:element>\n";
      }
    } else if (r.kind == "nolist") {
      Type free;
      free.content = "any";
      out_ << "<xs:element name=\"" << r.name << "\"" << occurs << ">\n";
      ComplexType(free, level + 1, "");
      Indent(level);
      out_ << "</xs:element>\n";
    } else if (!r.attributes.empty()) {
      out_ << "<xs:element name=\"" << r.name << "\"" << occurs << ">\n";
      Indent(level + 1);
      out_ << "<xs:complexType>\n";
      Indent(level + 2);
      out_ << "<xs:simpleContent>\n";
      Indent(level + 3);
      out_ << "<xs:extension base=\"" << XsType(r) << "\">\n";
      for (const std::string& name : r.attributes) {
        Indent(level + 4);
        out_ << "<xs:attribute name=\"" << name << "\" type=\"xs:string\"/>\n";
      }
      Indent(level + 3);
      out_ << "</xs:extension>\n";
      Indent(level + 2);
      out_ << "</xs:simpleContent>\n";
      Indent(level + 1);
      out_ << "</xs:complexType>\n";
      Indent(level);
      out_ << "</xs:element>\n";
    } else if (r.maxLength > 0) {
      out_ << "<xs:element name=\"" << r.name << "\"" << occurs << ">\n";
      Indent(level + 1);
      out_ << "<xs:simpleType>\n";
      Indent(level + 2);
      out_ << "<xs:restriction base=\"xs:string\">\n";
      Indent(level + 3);
      out_ << "<xs:maxLength value=\"" << r.maxLength << "\"/>\n";
      Indent(level + 2);
      out_ << "</xs:restriction>\n";
      Indent(level + 1);
      out_ << "</xs:simpleType>\n";
      Indent(level);
      out_ << "</xs:element>\n";
    } else {
      out_ << "<xs:element name=\"" << r.name << "\" type=\"" << XsType(r) << "\"" << occurs << "/>\n";
    }
  }

 private:
  std::ostream& out_;
  const std::map<std::string, const Type*>& byName_;
};

void WriteSchema(std::ostream& x, const std::vector<Type>& types) {
  std::map<std::string, const Type*> byName;
  for (const Type& t : types) byName[t.name] = &t;
  x << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!-- The reporting-document format and the company-data documents. Generated from the property tables of the binding. -->\n"
       "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" elementFormDefault=\"qualified\">\n";
  x << kValueTypes;
  std::set<std::string> unions;
  for (const Type& t : types) {
    for (const Row& r : t.rows) {
      if (r.otherKind.empty() || !unions.insert(UnionType(r)).second) continue;
      Row one = r, other = r;
      one.otherKind.clear();
      other.otherKind.clear();
      other.kind = r.otherKind;
      x << "  <xs:simpleType name=\"" << UnionType(r) << "\">\n    <xs:union memberTypes=\"" << XsType(one) << " "
        << XsType(other) << "\"/>\n  </xs:simpleType>\n";
    }
  }
  SchemaWriter writer(x, byName);
  // A named type is written after the named types it uses, so that a depth-first search from
  // the schema's root meets each type before any element that refers to it.
  std::set<std::string> written;
  std::function<void(const Type&)> uses = [&](const Type& t) {
    for (const Row& r : t.rows) {
      if (r.kind != "node" && r.kind != "list") continue;
      const Type& used = writer.Lookup(r);
      if (used.named && !written.count(used.name)) {
        written.insert(used.name);
        uses(used);
        writer.ComplexType(used, 1, " name=\"" + used.name + "\"");
      } else if (!used.named) {
        uses(used);
      }
    }
  };
  for (const Type& t : types) {
    if (t.named && !written.count(t.name)) {
      written.insert(t.name);
      uses(t);
      writer.ComplexType(t, 1, " name=\"" + t.name + "\"");
    }
  }
  for (const Type& t : types) {
    if (t.root.empty()) continue;
    if (t.named) {
      x << "  <xs:element name=\"" << t.root << "\" type=\"" << t.name << "\"/>\n";
    } else {
      x << "  <xs:element name=\"" << t.root << "\">\n";
      writer.ComplexType(t, 2, "");
      x << "  </xs:element>\n";
    }
  }
  x << "</xs:schema>\n";
}

void WriteIfChanged(const std::string& file, const std::string& text) {
  {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::stringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) {
    std::cerr << "cannot write " << file << "\n";
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: binding_generator <out.h> <out.cpp> <out.xsd> <table>...\n";
    return 2;
  }
  std::vector<Type> types;
  types.reserve(64);
  for (int i = 4; i < argc; ++i) ReadTable(argv[i], types);

  std::set<std::string> names;
  std::set<std::string> listItems;
  std::set<std::string> nolists;
  for (const Type& t : types) {
    if (!names.insert(t.name).second) Fail(t.file, 0, "node type declared twice: " + t.name);
  }
  for (const Type& t : types) {
    for (const Row& r : t.rows) {
      if ((r.kind == "node" || r.kind == "list") && !names.count(r.type)) Fail(t.file, r.line, "unknown node type " + r.type);
      if (r.kind == "list") listItems.insert(r.type);
      if (r.kind == "nolist") nolists.insert(r.type);
    }
  }

  std::ostringstream h, c, x;
  WriteHeader(h, types, listItems, nolists);
  WriteSource(c, types);
  WriteSchema(x, types);
  WriteIfChanged(argv[1], h.str());
  WriteIfChanged(argv[2], c.str());
  WriteIfChanged(argv[3], x.str());
  return 0;
}
