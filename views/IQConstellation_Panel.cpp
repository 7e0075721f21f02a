// The numeric results panel beside the constellation: EVM, IQ offset (carrier
// leakage for OFDM), frequency error and clock error, whose texts the transmitter
// cycle writes.

#include "views/IQConstellation.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Set on txtIQOffset_ only by the OFDM arrangement in Arrange_Panel, and cleared again for DSSS.
constexpr const char* Leakage_Tip = "Relative Centre Sub Channel power against +/-16 subchannel power";

QLabel* Label(const char* text, QWidget* parent, const char* name = nullptr) {
  auto* label = new QLabel(text, parent);
  // An unnamed label gets no object name.
  if (name) label->setObjectName(name);
  return label;
}

QLineEdit* Box(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignCenter);
  // Read-only and unfocusable: the cycle fills these boxes and the user never edits them.
  box->setFocusPolicy(Qt::NoFocus);
  // The window's own menu, not the text box's, answers a right click here.
  box->setContextMenuPolicy(Qt::NoContextMenu);
  // Measured in the box's inherited font. Frame8_'s smaller font is set before any box is built,
  // so the width fits that font.
  box->setFixedWidth(box->fontMetrics().horizontalAdvance("-00000.00") + 10);
  return box;
}

// A bordered frame with its title in blue above a grid.
QFrame* Titled_Frame(const char* name, const char* title, QWidget* parent, QGridLayout*& grid, QLabel** title_label) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(6, 3, 6, 5);
  layout->setSpacing(2);
  // The temporary string lives to the end of the full expression, so c_str() stays valid through
  // the Label call.
  QLabel* heading = Label(title, frame, (std::string(name) + "_Title").c_str());
  QPalette palette = heading->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
  heading->setPalette(palette);
  layout->addWidget(heading);
  grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(2);
  layout->addLayout(grid);
  // grid is always set, while the title label is handed back only when a slot is given.
  if (title_label) *title_label = heading;
  return frame;
}

struct Value_Box {
  const char* name;
  const char* unit;
  QLineEdit** box;
};

// Two boxes on one row, each followed by its unit.
void Add_Value_Pair(QGridLayout* grid, Value_Box first, Value_Box second) {
  // The grid is already added under its frame by Titled_Frame, so parentWidget() is that frame and
  // the boxes and labels become its children.
  QWidget* frame = grid->parentWidget();
  int column = 0;
  for (const Value_Box& value : {first, second}) {
    *value.box = Box(value.name, frame);
    grid->addWidget(*value.box, 0, column++);
    grid->addWidget(Label(value.unit, frame), 0, column++);
  }
  // Column 4 takes the spare width, so both pairs stay packed to the left.
  grid->setColumnStretch(column, 1);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void IQConstellation::Build_Panel() {
  // This must run before Stack_Panel, Arrange_Panel, Show_Readouts or InvalidEVM, since they
  // dereference the widgets created here.
  Frame8_ = new QFrame(this);
  Frame8_->setObjectName("Frame8");
  Frame8_->setFrameShape(QFrame::NoFrame);
  // The small type keeps the panel beside the graph in a third of the screen's height.
  QFont font = Frame8_->font();
  // The font is capped at 8 points, and a smaller font is kept as it is.
  font.setPointSizeF(std::min(font.pointSizeF(), 8.0));
  Frame8_->setFont(font);
  Frame8_Grid_ = new QGridLayout(Frame8_);
  Frame8_Grid_->setContentsMargins(0, 0, 0, 0);
  Frame8_Grid_->setSpacing(4);

  Frame8_Caption_ = Label("Numeric Results", Frame8_, "Frame8_Caption");
  QFont bold = font;
  bold.setBold(true);
  Frame8_Caption_->setFont(bold);

  QGridLayout* grid = nullptr;
  // grid is an out-parameter and is reused for each titled frame in turn.
  FrameEVM_ = Titled_Frame("FrameEVM", "EVM Results", Frame8_, grid, nullptr);
  const char* headings[] = {"Min", "Average", "Max"};
  for (int column = 0; column < 3; ++column) grid->addWidget(Label(headings[column], FrameEVM_), 0, column + 1, Qt::AlignHCenter);
  for (int row = 0; row < 2; ++row) {
    const std::string suffix = "_" + std::to_string(row);
    grid->addWidget(Label(row == 0 ? "% rms" : "dB", FrameEVM_), row + 1, 0);
    // Object names run txtEvmMin_0 and txtEvmMin_1 for the % rms and dB rows.
    txtEvmMin_[row] = Box(("txtEvmMin" + suffix).c_str(), FrameEVM_);
    txtEvmAvg_[row] = Box(("txtEvmAvg" + suffix).c_str(), FrameEVM_);
    txtEvmMax_[row] = Box(("txtEvmMax" + suffix).c_str(), FrameEVM_);
    grid->addWidget(txtEvmMin_[row], row + 1, 1);
    grid->addWidget(txtEvmAvg_[row], row + 1, 2);
    grid->addWidget(txtEvmMax_[row], row + 1, 3);
  }
  // The first column is as wide in both frames, so the IQ boxes stand under the EVM boxes.
  const int unit_column = QFontMetrics(font).horizontalAdvance("% rms") + 4;
  grid->setColumnMinimumWidth(0, unit_column);

  // The IQ grid is kept as a member because Arrange_Panel empties and refills it.
  FrameIQstuff_ = Titled_Frame("FrameIQstuff", "IQ", Frame8_, FrameIQstuff_Grid_, &FrameIQstuff_Title_);
  FrameIQstuff_Grid_->setColumnMinimumWidth(0, unit_column);
  lblIQOffset_ = Label("Offset (dB)", FrameIQstuff_, "lblIQOffset");
  lblPhaseError_ = Label("Phase (deg.)", FrameIQstuff_, "lblPhaseError");
  lblMagError_ = Label("Mag. (%)", FrameIQstuff_, "lblMag_Error");
  txtIQOffset_ = Box("txtIQOffset", FrameIQstuff_);
  txtPhaseError_ = Box("txtPhaseError", FrameIQstuff_);
  txtMag_Error_ = Box("txtMag_Error", FrameIQstuff_);

  FrameFreq_ = Titled_Frame("FrameFreq", "Frequency Error", Frame8_, grid, nullptr);
  Add_Value_Pair(grid, {"txtFreqOffset", "kHz", &txtFreqOffset_}, {"txtPPM", "ppm", &txtPPM_});
  FrameClock_ = Titled_Frame("FrameClock", "Chip Clock Error", Frame8_, grid, &FrameClock_Title_);
  Add_Value_Pair(grid, {"txtClockHz", "Hz", &txtClockHz_}, {"txtClockppm", "ppm", &txtClockppm_});
  lblChipClkError_ = Label("", FrameClock_, "lblChipClkError");
  lblChipClkError_->setWordWrap(true);
  lblChipClkError_->hide();
  // The note spans all five columns of the clock grid, under both value pairs. It stays hidden
  // until Show_Readouts makes it visible.
  grid->addWidget(lblChipClkError_, 1, 0, 1, 5);

  // panel_columns_ must start at a value other than 1, or the early return in Stack_Panel would
  // leave the frames unplaced.
  Stack_Panel(1);
}

void IQConstellation::Stack_Panel(int columns) {
  // An unchanged column count returns at once, so repeated calls cost nothing.
  if (columns == panel_columns_) return;
  panel_columns_ = columns;
  Frame8_Grid_->addWidget(Frame8_Caption_, 0, 0, 1, columns);
  if (columns == 1) {
    QWidget* frames[] = {FrameEVM_, FrameIQstuff_, FrameFreq_, FrameClock_};
    for (int row = 0; row < 4; ++row) Frame8_Grid_->addWidget(frames[row], row + 1, 0, Qt::Alignment());
    Frame8_Grid_->setRowStretch(3, 0);
    // One column puts the frames in rows 1..4 and lets the empty row 5 absorb the extra height.
    // The row-3 stretch that two columns set is undone.
    Frame8_Grid_->setRowStretch(5, 1);
  } else {
    // Each frame keeps its own height; the shorter one of a row stands at the top.
    Frame8_Grid_->addWidget(FrameEVM_, 1, 0, Qt::AlignTop);
    Frame8_Grid_->addWidget(FrameIQstuff_, 2, 0, Qt::AlignTop);
    Frame8_Grid_->addWidget(FrameFreq_, 1, 1, Qt::AlignTop);
    Frame8_Grid_->addWidget(FrameClock_, 2, 1, Qt::AlignTop);
    Frame8_Grid_->setRowStretch(5, 0);
    // In two columns row 3 is empty and takes the stretch, and row 5's stretch is reset.
    Frame8_Grid_->setRowStretch(3, 1);
  }
  // The layout is recomputed from the new placements.
  Frame8_Grid_->invalidate();
}

void IQConstellation::Arrange_Panel(bool dsss) {
  QGridLayout* grid = FrameIQstuff_Grid_;
  for (QWidget* part : std::initializer_list<QWidget*>{lblIQOffset_, lblPhaseError_, lblMagError_, txtIQOffset_,
                                                      txtPhaseError_, txtMag_Error_})
    grid->removeWidget(part);
  // DSSS shows offset, phase and magnitude as three headed columns. OFDM shows only the offset box
  // followed by "dB".
  if (dsss) {
    lblIQOffset_->setText("Offset (dB)");
    FrameIQstuff_Title_->setText("IQ");
    FrameClock_Title_->setText("Chip Clock Error");
    txtIQOffset_->setToolTip("");
    grid->addWidget(lblIQOffset_, 0, 1, Qt::AlignHCenter);
    grid->addWidget(lblPhaseError_, 0, 2, Qt::AlignHCenter);
    grid->addWidget(lblMagError_, 0, 3, Qt::AlignHCenter);
    grid->addWidget(txtIQOffset_, 1, 1);
    grid->addWidget(txtPhaseError_, 1, 2);
    grid->addWidget(txtMag_Error_, 1, 3);
  } else {
    lblIQOffset_->setText("dB");
    FrameIQstuff_Title_->setText("Carrier Leakage");
    FrameClock_Title_->setText("Symbol Clock Error");
    txtIQOffset_->setToolTip(Leakage_Tip);
    grid->addWidget(txtIQOffset_, 0, 2);
    grid->addWidget(lblIQOffset_, 0, 3, Qt::AlignLeft | Qt::AlignVCenter);
  }
  for (QWidget* part : std::initializer_list<QWidget*>{lblPhaseError_, lblMagError_, txtPhaseError_, txtMag_Error_})
    part->setVisible(dsss);
  // The panel may be hidden while it changes; its size must follow all the same.
  FrameIQstuff_->layout()->invalidate();
  Frame8_Grid_->invalidate();
}

void IQConstellation::Show_Readouts(const IQ_Readouts& readouts) {
  // Row 0 holds % rms and row 1 holds dB, matching the box rows built in Build_Panel.
  for (int row = 0; row < 2; ++row) {
    const auto r = static_cast<std::size_t>(row);
    txtEvmMin_[r]->setText(Q(readouts.Evm_Min[r]));
    txtEvmAvg_[r]->setText(Q(readouts.Evm_Avg[r]));
    txtEvmMax_[r]->setText(Q(readouts.Evm_Max[r]));
  }
  txtIQOffset_->setText(Q(readouts.IQ_Offset));
  txtPhaseError_->setText(Q(readouts.Phase_Error));
  txtMag_Error_->setText(Q(readouts.Mag_Error));
  txtClockHz_->setText(Q(readouts.Clock_Hz));
  txtClockppm_->setText(Q(readouts.Clock_ppm));
  txtFreqOffset_->setText(Q(readouts.Freq_Offset));
  txtPPM_->setText(Q(readouts.PPM));
  // The text changes only when the note is shown, so a hidden note keeps its last text.
  if (readouts.Chip_Clock_Note_Visible) lblChipClkError_->setText(Q(readouts.Chip_Clock_Note));
  lblChipClkError_->setToolTip(FrameClock_->toolTip());
  lblChipClkError_->setVisible(readouts.Chip_Clock_Note_Visible);
  Frame8_Caption_->setText(Q(readouts.Frame_Caption));
  QPalette palette = Frame8_Caption_->palette();
  const QColor colour(Q(readouts.Frame_Colour));
  // A colour name that QColor cannot parse falls back to the blue of the frame titles.
  palette.setColor(QPalette::WindowText, colour.isValid() ? colour : QColor(0, 0, 255));
  Frame8_Caption_->setPalette(palette);
}

void IQConstellation::InvalidEVM() {
  // Writes the same "Inv" texts that Mark_EVM_Invalid puts in the record, but only into the boxes.
  // The next Show_Readouts overwrites them with whatever the record holds.
  for (int row = 0; row < 2; ++row)
    for (QLineEdit* box : {txtEvmMin_[static_cast<std::size_t>(row)], txtEvmAvg_[static_cast<std::size_t>(row)],
                           txtEvmMax_[static_cast<std::size_t>(row)]})
      box->setText("Inv");
  for (QLineEdit* box : {txtFreqOffset_, txtIQOffset_, txtPPM_}) box->setText("Inv");
}
