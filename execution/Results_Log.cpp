/*
 * Turns result records into log lines and appends them to one open file. Open chooses CSV or JSON
 * Lines from the file name and opens the file for appending. For CSV it either writes the header
 * into an empty file or requires the existing first line to equal Csv_Header; any other first line
 * closes the file again. Append formats each record with Csv_Line or Json_Line, and Write_Whole
 * sends the line in a single write, turning a short write into an error string. CSV cells are
 * matched to columns by their "Name (Unit)" title, so a field whose title matches no column is
 * left out of the row.
 */
#include "execution/Results_Log.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace {

// For example, name "Power" with unit "dBm" gives "Power (dBm)"; an empty unit gives just "Power".
std::string Column_Title(const Result_Column& column) {
  return column.Unit.empty() ? column.Name : column.Name + " (" + column.Unit + ")";
}

// RFC 4180: a cell with a separator, a quote or a line end is quoted, its quotes doubled.
std::string Csv_Cell(const std::string& text) {
  // Text without a comma, quote or line end passes unchanged; for example, a"b becomes "a""b" with
  // the surrounding quotes.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

void Append_Cells(std::string& line, const std::vector<Result_Column>& columns,
                  const std::vector<Result_Field>& fields) {
  // Keying fields by title lets each column find its value whatever the field order. A column with
  // no matching field gets an empty cell, and a later field with the same title overwrites an
  // earlier one.
  std::map<std::string, std::string> by_title;
  for (const Result_Field& field : fields) by_title[Column_Title({field.Name, field.Unit})] = field.Value;
  for (const Result_Column& column : columns) {
    const auto found = by_title.find(Column_Title(column));
    line += "," + Csv_Cell(found == by_title.end() ? std::string() : found->second);
  }
}

// A number stays a JSON number; words ("Inv") stay text and an empty value is null.
QJsonValue Json_Value(const std::string& text) {
  if (text.empty()) return QJsonValue::Null;
  bool number = false;
  // number is true only when the text parses as a double: "12.5" becomes the number 12.5, while
  // "Inv" stays a string.
  const double value = QString::fromStdString(text).toDouble(&number);
  return number ? QJsonValue(value) : QJsonValue(QString::fromStdString(text));
}

QJsonArray Json_Fields(const std::vector<Result_Field>& fields) {
  QJsonArray array;
  for (const Result_Field& field : fields) {
    QJsonObject object{{"name", QString::fromStdString(field.Name)}, {"value", Json_Value(field.Value)}};
    // The "unit" key is written only when the field has a unit.
    if (!field.Unit.empty()) object.insert("unit", QString::fromStdString(field.Unit));
    array.append(object);
  }
  return array;
}

}  // namespace

Results_Log::Format Results_Log::Format_For(const std::string& path) {
  // Only a .jsonl ending, in any letter case, selects JSON Lines; every other name, .csv or not,
  // gets CSV.
  return QString::fromStdString(path).endsWith(".jsonl", Qt::CaseInsensitive) ? Format::Json_Lines : Format::Csv;
}

std::string Results_Log::Csv_Header() {
  // Columns come in the same setting, value and verdict order in which Csv_Line appends cells,
  // which keeps each row under its header. Open compares this text exactly with an existing file's
  // first line, so changing any column list makes Open refuse older logs.
  std::string line = "Time,Test,Cycle";
  for (const auto* columns :
       {&Result_Records::Setting_Columns(), &Result_Records::Value_Columns(), &Result_Records::Verdict_Columns()})
    for (const Result_Column& column : *columns) line += "," + Csv_Cell(Column_Title(column));
  return line + ",Passed\n";
}

std::string Results_Log::Csv_Line(const Result_Record& record) {
  std::string line = Csv_Cell(record.Time) + "," + Csv_Cell(record.Test) + "," + std::to_string(record.Cycle);
  Append_Cells(line, Result_Records::Setting_Columns(), record.Settings);
  Append_Cells(line, Result_Records::Value_Columns(), record.Values);
  Append_Cells(line, Result_Records::Verdict_Columns(), record.Verdicts);
  // The last cell is "yes" or "no", taken from the record's overall verdict.
  return line + (record.Passed() ? ",yes\n" : ",no\n");
}

std::string Results_Log::Json_Line(const Result_Record& record) {
  const QJsonObject object{{"time", QString::fromStdString(record.Time)},
                           {"test", QString::fromStdString(record.Test)},
                           {"cycle", record.Cycle},
                           {"settings", Json_Fields(record.Settings)},
                           {"values", Json_Fields(record.Values)},
                           {"verdicts", Json_Fields(record.Verdicts)},
                           {"passed", record.Passed()}};
  // Compact output keeps the whole object on one line, as JSON Lines requires.
  return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() + "\n";
}

std::string Results_Log::Open(const std::string& path) {
  // Closing first means a failed Open leaves no log open, not even the previous one.
  Close();
  format_ = Format_For(path);
  file_.setFileName(QString::fromStdString(path));
  // Unbuffered: every line goes to the file in the one write that Append makes.
  if (!file_.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
    return "The results file " + path + " cannot be written: " + file_.errorString().toStdString();
  path_ = path;
  // A JSON Lines file has no header and is appended to whatever it holds; a CSV file gets a header
  // only when it is empty.
  if (format_ == Format::Json_Lines || file_.size() == 0) {
    const std::string problem = format_ == Format::Csv ? Write_Whole(Csv_Header()) : std::string();
    // If the header cannot be written, the file is closed, so Is_Open is false after the error.
    if (!problem.empty()) Close();
    return problem;
  }
  // Another table's lines must not get rows under a header they do not have.
  file_.seek(0);
  // Reads at most 65536 bytes of the first line, line end included, so it can equal Csv_Header,
  // which ends in "\n". Append mode still sends later writes to the end despite this seek.
  const std::string first = file_.readLine(1 << 16).toStdString();
  if (first == Csv_Header()) return {};
  Close();
  return "The results file " + path + " holds something other than a results log of this program.";
}

void Results_Log::Close() {
  file_.close();
  path_.clear();
}

std::string Results_Log::Append(const Result_Record& record) {
  if (!file_.isOpen()) return "No results file is open.";
  return Write_Whole(format_ == Format::Csv ? Csv_Line(record) : Json_Line(record));
}

std::string Results_Log::Write_Whole(const std::string& line) {
  const qint64 size = static_cast<qint64>(line.size());
  // A write that returns fewer bytes than the line holds counts as a failure; the message names
  // the path that Open stored.
  if (file_.write(line.data(), size) == size) return {};
  return "The results file " + path_ + " could not be written: " + file_.errorString().toStdString();
}
