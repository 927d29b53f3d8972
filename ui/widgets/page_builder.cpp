/*
 * Creates Qt controls with an object name, a parent and an optional caption or start value, adds
 * each to a box layout when one is given, and returns the typed pointer. Named does the shared
 * naming and adding; each helper then sets its own properties. The tool-bar helpers pair a
 * fixed-height panel with a tight row layout. Tool buttons take their tooltip from ToolTipFor by
 * object name, so their names must follow the prefixN pattern.
 */
#include "ui/widgets/page_builder.h"

#include "ui/widgets/tool_tips.h"

namespace vorenta {

namespace {

// Returns the same pointer so callers can go on setting properties. When the control is added to a
// layout, Qt reparents it to that layout's widget.
template <class Control>
Control* Named(QBoxLayout* layout, Control* control, const char* name) {
  control->setObjectName(name);
  if (layout != nullptr) layout->addWidget(control);
  return control;
}

}  // namespace

QWidget* AddPanel(QBoxLayout* layout, const char* name, QWidget* parent) {
  return Named(layout, new QWidget(parent), name);
}

QLabel* AddLabel(QBoxLayout* layout, const char* name, const char* caption, QWidget* parent) {
  return Named(layout, new QLabel(QString::fromUtf8(caption), parent), name);
}

QLineEdit* AddEdit(QBoxLayout* layout, const char* name, const char* text, QWidget* parent) {
  auto* edit = Named(layout, new QLineEdit(QString::fromUtf8(text), parent), name);
  // Line edits are limited to 90 pixels wide.
  edit->setMaximumWidth(90);
  return edit;
}

QSpinBox* AddSpinEdit(QBoxLayout* layout, const char* name, int value, int low, int high, QWidget* parent) {
  auto* spin = Named(layout, new QSpinBox(parent), name);
  // The range is set before the value, because QSpinBox clamps to its current range (0 .. 99 by
  // default). A value of 500 set first would become 99.
  spin->setRange(low, high);
  spin->setValue(value);
  spin->setWrapping(false);
  return spin;
}

UpDownEdit* AddUpDownEdit(QBoxLayout* layout, const char* name, int value, int arrowLow, int arrowHigh,
                          QWidget* parent) {
  auto* field = Named(layout, new UpDownEdit(arrowLow, arrowHigh, parent), name);
  // The UpDownEdit constructor has already widened the range to 0 .. 999999, so any typed-range
  // value is kept.
  field->setValue(value);
  return field;
}

QPushButton* AddButton(QBoxLayout* layout, const char* name, const char* caption, QWidget* parent) {
  return Named(layout, new QPushButton(QString::fromUtf8(caption), parent), name);
}

QComboBox* AddList(QBoxLayout* layout, const char* name, const QStringList& items, QWidget* parent) {
  auto* list = Named(layout, new QComboBox(parent), name);
  list->addItems(items);
  list->setCurrentIndex(0);
  return list;
}

QRadioButton* AddRadio(QBoxLayout* layout, const char* name, const char* caption, QWidget* parent) {
  return Named(layout, new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QCheckBox* AddCheck(QBoxLayout* layout, const char* name, const char* caption, bool checked, QWidget* parent) {
  auto* box = Named(layout, new QCheckBox(QString::fromUtf8(caption), parent), name);
  box->setChecked(checked);
  return box;
}

QHBoxLayout* AddToolBar(QBoxLayout* layout, const char* name, QWidget* parent) {
  QWidget* toolBar = AddPanel(layout, name, parent);
  // The 37 pixel height matches the tool button height set below.
  toolBar->setFixedHeight(37);
  // The row layout is installed on the panel, which is why the returned layout's parentWidget() is
  // the panel.
  return TightRow(toolBar);
}

// Unlike the other helpers, this one requires a non-null layout, since it calls addWidget
// unconditionally.
QToolButton* AddToolButton(QBoxLayout* layout, const QString& name, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setFixedSize(38, 37);
  // 31 x 31 is the pixmap size SignalToolIcon draws, inside the 38 x 37 button.
  button->setIconSize(QSize(31, 31));
  button->setAutoRaise(true);
  button->setToolTip(ToolTipFor(name));
  layout->addWidget(button);
  return button;
}

QList<QToolButton*> AddToolButtons(QBoxLayout* layout, const QString& prefix, int count, QWidget* parent) {
  QList<QToolButton*> buttons;
  // Numbering starts at 1; for example, prefix "ToolButton" with count 5 gives ToolButton1 ..
  // ToolButton5, the names ToolTipFor looks up.
  for (int i = 1; i <= count; ++i) buttons << AddToolButton(layout, prefix + QString::number(i), parent);
  return buttons;
}

QVBoxLayout* TightColumn(QWidget* owner) {
  // Passing owner to the constructor installs the layout on that widget.
  auto* layout = new QVBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

QHBoxLayout* TightRow(QWidget* owner) {
  auto* layout = new QHBoxLayout(owner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

}  // namespace vorenta
