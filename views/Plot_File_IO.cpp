#include "views/Plot_File_IO.h"

#include "config/Globals.h"
#include "link/File_Dialog_Paths.h"
#include "link/Ui_Services.h"
#include "views/Imaging.h"

#include <QFile>
#include <QSaveFile>

namespace Plot_File {
namespace {

// Plot files are a few hundred kilobytes; anything far larger is not one, and
// reading it whole would only stall the window.
constexpr qint64 Largest_Plot_File = 64 * 1024 * 1024;

// An open failure is reported here under `title` and gives nullopt, so callers just return -1
// without a second message.
std::optional<std::vector<std::string>> Read_Lines(const std::string& path, const std::string& title) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    Ui().Message_Box("The file could not be opened: " + file.errorString().toStdString(), title, Msg_Buttons::Ok,
                     Msg_Icon::Warning);
    return std::nullopt;
  }
  if (file.size() > Largest_Plot_File) return std::vector<std::string>{};
  const QByteArray bytes = file.readAll();
  return Split_Lines(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void Show(std::string_view text, std::string_view title, Msg_Icon icon) {
  Ui().Message_Box(std::string(text), std::string(title), Msg_Buttons::Ok, icon);
}

Reader Body_Of(std::vector<std::string> lines, Plot_Kind kind) {
  return Reader(std::move(lines), Reading_Of(kind), App.Decimal_Separator);
}

}  // namespace

int Load(const std::string& path, Trace_Window window, const Body_Reader& body, bool rx_is_per) {
  const std::string title(Load_Title(window, rx_is_per));
  auto lines = Read_Lines(path, title);
  if (!lines) return -1;
  const std::string first = lines->empty() ? std::string() : lines->front();
  const Route route = Route_First_Line(window, first);
  if (route != Route::Own) {
    Show(Route_Text(route), title, Msg_Icon::None);
    return -1;
  }
  // The kind decides the number reading; for the receiver windows it follows rx_is_per.
  Reader reader = Body_Of(std::move(*lines), Kind_Of(window, rx_is_per));
  if (!body(reader)) {
    // A body line never names another window in practice, so a failure past line 1
    // is always the generic message.
    Show(Route_Text(Route::M8), title, Msg_Icon::None);
    return -1;
  }
  return 0;
}

int Load_Own(const std::string& path, Plot_Kind kind, const Body_Reader& body) {
  auto lines = Read_Lines(path, std::string(Refusal_Title));
  if (!lines) return -1;
  if (lines->empty() || !Accepts(kind, lines->front())) {
    Show(Refusal_Text(kind), Refusal_Title, Msg_Icon::Warning);
    return -1;
  }
  Reader reader = Body_Of(std::move(*lines), kind);
  // A body failure gives -1 with no message, leaving the view to decide what to show.
  return body(reader) ? 0 : -1;
}

bool Save(const std::string& path, Plot_Kind kind, const Body_Writer& body, const std::string& title,
          const std::string& first_line) {
  Writer writer(Globals::File_Decimal_Separator());
  // An empty first_line selects the kind's fixed keyword; the flatness window passes its own line,
  // which names the signal type.
  writer.Line(first_line.empty() ? Keyword_Of(kind).Line : std::string_view(first_line));
  body(writer);
  return Write_Whole(path, writer.Text(), title);
}

bool Write_Whole(const std::string& path, const std::string& text, const std::string& title) {
  // QSaveFile writes aside and replaces the target only on commit, so a failure at open, write or
  // commit leaves an existing file untouched.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
      !file.commit()) {
    Show("The file could not be written: " + file.errorString().toStdString(), title, Msg_Icon::Warning);
    return false;
  }
  return true;
}

std::string Ask_Load_Path() {
  return File_Dialog_Paths::Ask_Open_Path(Imaging::Dialog_Title, File_Kind::Plots, Imaging::Load_Filter);
}

}  // namespace Plot_File
