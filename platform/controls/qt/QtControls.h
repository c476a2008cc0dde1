#pragma once

// Qt itself behind the neutral controls, for the tests and tools that must reach it on
// purpose: the widget that shows a control or a form (to grab it, to send it Qt's events, to
// read what Qt paints), the control a widget shows, and all that an error box showed. The
// program never includes this; nothing but the tests and tools of the Qt build may.

#include "platform/controls/Automation.h"
#include "platform/controls/Forms.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QWidget>

#include <vector>

QWidget* QtWidget(const TControl* control);
QLabel* QtWidget(const TLabel* label);
QLineEdit* QtWidget(const TEdit* edit);
QPushButton* QtWidget(const TButton* button);
QWidget* QtWidget(const TImage* image);
QFrame* QtWidget(const TBevel* bevel);
// The form's top-level window.
QWidget* QtWidget(const TForm* form);

// The control of the form that `widget` shows; null for any other widget.
TControl* ControlOf(const TForm& form, const QWidget* widget);

// The raster of a picture as Qt's image: a copy, which later drawing leaves as it is.
QImage QtPicture(const TImage& image);

// Everything an error box showed, as Qt had it.
struct QtShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat textFormat;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality;
    QSize size;  // as it was laid out to be shown
};
// The boxes the catcher has closed so far, in the order they were shown.
const std::vector<QtShownBox>& QtBoxes(const Automation::BoxCatcher& catcher);
