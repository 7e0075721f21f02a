#pragma once
// "Tx Tests Numerical Results": the numeric results page of the transmitter test,
// an HTML page built from the "txnum.txt" template and shown in a browser view.

#include <QWidget>

class QMdiSubWindow;
class QTextBrowser;

class frmTxNumeric : public QWidget {
  Q_OBJECT

 public:
  explicit frmTxNumeric(QWidget* parent = nullptr);

  // Shows the page with every result blanked (nothing when there is no template).
  void Load();
  // Fills the template with the last cycle's results, writes "TxResults.htm" and
  // shows it.
  void Update_Dialog();

  QTextBrowser* wb;

 private:
  void Navigate(const std::string& path);
};

// Puts the numeric page into the result window that holds it.
void Install_frmTxNumeric(QMdiSubWindow* window);
