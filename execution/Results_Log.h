#pragma once
// The results log: one line per measurement cycle, appended as the run goes, as
// CSV (one column per setting, value and verdict, under a header line) or, for a
// file named *.jsonl, as JSON Lines. Each line reaches the file in one write, so a
// run killed at any moment leaves whole lines only; a file that already holds
// lines is appended to only when it is a log of the same form.

#include "execution/Result_Record.h"

#include <QFile>

#include <string>

class Results_Log {
 public:
  enum class Format { Csv, Json_Lines };

  // The form a file of that name gets.
  static Format Format_For(const std::string& path);

  // Opens (or creates) the file for appending; "" on success, else why not.
  std::string Open(const std::string& path);
  bool Is_Open() const { return file_.isOpen(); }
  const std::string& Path() const { return path_; }
  void Close();

  // Appends the record's line; "" on success, else why not.
  std::string Append(const Result_Record& record);

  // The CSV header line and a record's line, each with its line end.
  static std::string Csv_Header();
  static std::string Csv_Line(const Result_Record& record);
  static std::string Json_Line(const Result_Record& record);

 private:
  std::string Write_Whole(const std::string& line);

  QFile file_;
  std::string path_;
  Format format_ = Format::Csv;
};
