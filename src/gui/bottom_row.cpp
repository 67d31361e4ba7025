#include "gui/bottom_row.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "gui/fitted_text.h"
#include "gui/qt_text.h"
#include "gui/record_counter_field.h"
#include "gui/record_slider_bar.h"
#include "gui/window_style.h"

namespace morvik::gui {

namespace {

// The snapshot button at the row's left, the texts and the slider beside it, the progress bar
// below them across the row.
constexpr int kButtonWidth = 33;
constexpr int kButtonHeight = 25;
constexpr int kTextTop = 4;
constexpr int kTextHeight = 17;
constexpr int kStatusLeft = 38;
constexpr int kStatusGap = 5;  // between the status line and the counter
constexpr int kCounterWidth = 97;
constexpr int kCounterGap = 13;  // between the counter and the slider
constexpr int kSliderWidth = 89;
constexpr int kProgressTop = 32;
constexpr int kProgressHeight = BottomRow::kHeight - kProgressTop;
constexpr int kLineGap = 13;  // between the link's line and the forwarding line

// The width a line of need pixels gets beside one of other pixels in room.
int SharedWidth(int need, int other, int room) {
  if (need + other <= room || need <= room / 2) return std::min(need, room);
  if (other <= room / 2) return room - other;
  return room / 2;
}

// A line that must catch the eye is red and bold instead of the quiet grey.
void ShowAlarming(QLabel& line, bool alarming) {
  QPalette palette = line.palette();
  palette.setColor(QPalette::WindowText, alarming ? ToQColor(kRedValueText) : kGreyText);
  line.setPalette(palette);
  line.setFont(alarming ? BoldFont() : PlainFont());
}

// The pixels a label needs to show text whole.
int TextWidth(const QLabel& line, const QString& text) {
  constexpr int kSpare = 2;
  return text.isEmpty() ? 0 : line.fontMetrics().horizontalAdvance(text) + kSpare;
}

// A read-only line edit instead of a label lets the user select and copy the text. It takes the
// focus by a click only, so Tab passes it by. The template parameter gives a subclass the same
// look.
template <typename LineEdit = QLineEdit>
LineEdit* BorderlessText(QWidget* parent, const char* name, const QColor& textColour) {
  auto* text = new LineEdit(parent);
  text->setObjectName(QLatin1String(name));
  text->setReadOnly(true);
  text->setFrame(false);
  text->setFocusPolicy(Qt::ClickFocus);
  QPalette palette = text->palette();
  palette.setColor(QPalette::Base, kBackgroundColour);
  palette.setColor(QPalette::Text, textColour);
  text->setPalette(palette);
  return text;
}

// PgUp and PgDn move a hundredth of the records, at least ten.
int SliderPage(int maximum) {
  constexpr int kLeastPage = 10;
  constexpr int kPagesPerRange = 100;
  // 500 records would give 5 and so move by 10; 25000 move by 250.
  return std::max(kLeastPage, maximum / kPagesPerRange);
}

// The model counts in 64 bits, the Qt widgets in int. A value out of range stops at the nearest
// limit, where a plain cast could turn it into an unrelated number.
int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

BottomRow::BottomRow(int width, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BottomRow"));
  resize(width, kHeight);
  const int sliderLeft = width - kSliderWidth;
  const int counterLeft = sliderLeft - kCounterGap - kCounterWidth;

  snapshotButton_ = new QPushButton(QStringLiteral("S"), this);
  snapshotButton_->setObjectName(QStringLiteral("SnapshotButton"));
  snapshotButton_->setGeometry(0, 0, kButtonWidth, kButtonHeight);
  snapshotButton_->setToolTip(QStringLiteral("snapshot: saves the window as a bitmap and a PNG"));
  connect(snapshotButton_, &QPushButton::clicked, this, &BottomRow::SnapshotClicked);
  statusLine_ = BorderlessText(this, "StatusLine", kGreyText);
  statusLine_->setGeometry(kStatusLeft, kTextTop, counterLeft - kStatusGap - kStatusLeft,
                           kTextHeight);
  recordCounter_ = BorderlessText<RecordCounterField>(this, "RecordCounter", Qt::black);
  recordCounter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  recordCounter_->setGeometry(counterLeft, kTextTop, kCounterWidth, kTextHeight);
  recordSlider_ = new RecordSliderBar(this);
  recordSlider_->setObjectName(QStringLiteral("RecordSlider"));
  recordSlider_->setGeometry(sliderLeft, kTextTop, kSliderWidth, kTextHeight);
  recordSlider_->setRange(RecordSlider::kMinimum, RecordSlider::kMinimum);
  recordSlider_->setToolTip(QStringLiteral(
      "record slider: Left/Right one record, PgUp/PgDn a page, Home/End the first or last"));
  connect(recordSlider_, &QScrollBar::valueChanged, this, &BottomRow::RecordSliderMoved);
  connect(recordCounter_, &RecordCounterField::GoToRequested, this, &BottomRow::GoToRequested);
  connect(recordCounter_, &RecordCounterField::EditingEnded, this, &BottomRow::CounterEditingEnded);
  auto* goTo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
  connect(goTo, &QShortcut::activated, recordCounter_, &RecordCounterField::BeginEditing);

  const QRect progressRow(0, kProgressTop, width, kProgressHeight);
  linkStatus_ = new QLabel(this);
  linkStatus_->setObjectName(QStringLiteral("LinkStatusLine"));
  linkStatus_->setGeometry(progressRow);
  QPalette linkPalette = linkStatus_->palette();
  linkPalette.setColor(QPalette::WindowText, kGreyText);
  linkStatus_->setPalette(linkPalette);
  linkStatus_->setVisible(false);
  forwardingLine_ = new QLabel(this);
  forwardingLine_->setObjectName(QStringLiteral("ForwardingLine"));
  forwardingLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ShowAlarming(*forwardingLine_, false);
  forwardingLine_->setVisible(false);

  loadProgress_ = new QProgressBar(this);
  loadProgress_->setObjectName(QStringLiteral("LoadProgress"));
  loadProgress_->setGeometry(progressRow);
  loadProgress_->setTextVisible(false);
  loadProgress_->setVisible(false);
}

QWidget& BottomRow::SnapshotButton() const {
  return *snapshotButton_;
}

void BottomRow::FocusSlider() {
  recordSlider_->setFocus(Qt::OtherFocusReason);
}

void BottomRow::Render(const RecordView& record, const StatusView& status, const LinkView& link,
                       const ForwardingView& forwarding, const InfluxView& influx) {
  const QString counter = FromCore(record.counter);
  if (!recordCounter_->Editing() && recordCounter_->text() != counter)
    ShowFitted(*recordCounter_, counter, PlainFont(), true, CutAt::kEnd);
  const RecordSlider& slider = record.slider;
  const int maximum = ClampToInt(std::max(slider.Maximum(), RecordSlider::kMinimum));
  const int position = ClampToInt(slider.Position());
  if (recordSlider_->maximum() != maximum || recordSlider_->value() != position) {
    const QSignalBlocker blocker(recordSlider_);
    recordSlider_->setRange(RecordSlider::kMinimum, maximum);
    recordSlider_->setValue(position);
    recordSlider_->setPageStep(SliderPage(maximum));
  }
  recordSlider_->setEnabled(slider.Enabled());

  if (renderedStatus_.Moved(status.revision)) RenderStatus(status);
  bool linesMoved = false;
  if (renderedLink_.Moved(link.revision)) {
    RenderLink(link);
    linesMoved = true;
  }
  const bool forwardingMoved = renderedForwarding_.Moved(forwarding.revision);
  if (renderedInflux_.Moved(influx.revision) || forwardingMoved) {
    RenderSenders(forwarding, influx);
    linesMoved = true;
  }
  // The progress bar of a load takes the whole row.
  const bool linkShown = !link.statusLine.empty() && !status.loadProgress.visible;
  const bool forwardingShown = !forwardingText_.isEmpty() && !status.loadProgress.visible;
  for (const auto& [line, shown] :
       {std::pair{linkStatus_, linkShown}, std::pair{forwardingLine_, forwardingShown}}) {
    if (line->isHidden() != shown) continue;
    line->setVisible(shown);
    linesMoved = true;
  }
  if (linesMoved) LayOutLines();
}

void BottomRow::RenderLink(const LinkView& link) {
  // A link that is down or frames that are not kept must catch the eye.
  ShowAlarming(*linkStatus_, link.down || !link.captureProblem.empty());
  linkText_ = FromCore(link.statusLine);
}

void BottomRow::RenderSenders(const ForwardingView& forwarding, const InfluxView& influx) {
  // Frames or points that wait, or are not sent although they should be, must catch the eye as a
  // link that is down does.
  const bool forwardingAlarming =
      !forwarding.line.empty() &&
      (!forwarding.active || forwarding.paused || !forwarding.queueProblem.empty());
  const bool influxAlarming =
      !influx.line.empty() && (!influx.active || influx.paused || !influx.queueProblem.empty());
  ShowAlarming(*forwardingLine_, forwardingAlarming || influxAlarming);
  QStringList lines;
  QStringList errors;
  for (const auto& [line, error] : {std::pair{&forwarding.line, &forwarding.lastError},
                                    std::pair{&influx.line, &influx.lastError}}) {
    if (line->empty()) continue;
    lines << FromCore(*line);
    if (!error->empty()) errors << FromCore(*error);
  }
  forwardingText_ = lines.join(QStringLiteral("; "));
  forwardingError_ = errors.join(QLatin1Char('\n'));
}

void BottomRow::LayOutLines() {
  const int row = width();
  const int top = kProgressTop;
  const bool linkShown = !linkStatus_->isHidden();
  int forwardingWidth = 0;
  if (!forwardingLine_->isHidden()) {
    const int need = TextWidth(*forwardingLine_, forwardingText_);
    forwardingWidth = linkShown
                          ? SharedWidth(need, TextWidth(*linkStatus_, linkText_), row - kLineGap)
                          : std::min(need, row);
  }
  const int linkWidth = forwardingWidth > 0 ? row - kLineGap - forwardingWidth : row;
  linkStatus_->setGeometry(0, top, linkWidth, kProgressHeight);
  forwardingLine_->setGeometry(row - forwardingWidth, top, forwardingWidth, kProgressHeight);

  // A line too long for its room ends in an ellipsis and shows whole as its tooltip; the
  // forwarding line's tooltip is the sender's last error, after the whole line when it is cut.
  linkStatus_->setText(
      linkStatus_->fontMetrics().elidedText(linkText_, Qt::ElideMiddle, linkWidth));
  linkStatus_->setToolTip(linkText_);
  const QString forwarding =
      forwardingLine_->fontMetrics().elidedText(forwardingText_, Qt::ElideMiddle, forwardingWidth);
  forwardingLine_->setText(forwarding);
  QString tip = forwardingError_;
  if (forwarding != forwardingText_)
    tip = forwardingError_.isEmpty() ? forwardingText_
                                     : forwardingText_ + QLatin1Char('\n') + forwardingError_;
  forwardingLine_->setToolTip(tip);
}

void BottomRow::RenderStatus(const StatusView& status) {
  ShowFitted(*statusLine_, FromCore(status.statusLine), PlainFont(), false, CutAt::kMiddle);
  // A progress bar counts in int: large files are shown in coarser steps.
  const LoadProgress& progress = status.loadProgress;
  // Doubled until the maximum fits: 5,000,000,000 needs a scale of 4 and becomes 1,250,000,000.
  // The value is divided by the same scale, so 2,500,000,000 becomes 625,000,000 and the bar still
  // stands at half.
  std::int64_t scale = 1;
  while (progress.maximum / scale > std::numeric_limits<int>::max()) scale *= 2;
  const int progressMaximum = ClampToInt(std::max<std::int64_t>(progress.maximum / scale, 0));
  // A maximum of zero, or one below it raised to zero, gives the range 0 to 0, which QProgressBar
  // shows as busy without a known end.
  if (loadProgress_->maximum() != progressMaximum) loadProgress_->setRange(0, progressMaximum);
  // Kept within the range because QProgressBar ignores a value outside it and would stay where it
  // was.
  const int progressValue = std::clamp(ClampToInt(progress.value / scale), 0, progressMaximum);
  if (loadProgress_->value() != progressValue) loadProgress_->setValue(progressValue);
  if (loadProgress_->isHidden() == progress.visible) loadProgress_->setVisible(progress.visible);
  if (snapshotButton_->isHidden() == status.snapshotButtonVisible)
    snapshotButton_->setVisible(status.snapshotButtonVisible);
}

}  // namespace morvik::gui
