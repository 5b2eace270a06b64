/*
 * Carries out message boxes, file dialogs and print setup with the toolkit's standard dialogs,
 * behind an Interaction that can be swapped. A request's MB_ type bits pick the icon, the buttons
 * and the default button, and the button clicked is mapped back to an ID code. interaction()
 * returns the desktop implementation unless setInteraction() has installed another; a null
 * replacement restores the desktop one. A text too tall for half the screen is moved into a scroll
 * area before the box is shown.
 */
#include "platform/interaction.h"

#include "platform/constants.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace platform {
namespace {

// Only stop, question and information have their own icon; any other value, including no icon bits
// at all, shows a warning.
QMessageBox::Icon iconFor(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::Warning;
    }
}

// A text too long for the screen (the help text at a large desktop font)
// goes into a scroll area of part of the screen's height, so the box and its
// button stay on the screen.
void fitOnScreen(QMessageBox& box, QWidget* owner) {
    // Measured in the font it will be shown in (a style sheet's, too).
    box.ensurePolished();
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen)
        return;
    const QRect available = screen->availableGeometry();
    // Wrap width is the smaller of two thirds of the screen and 70 average characters: at 8-pixel
    // characters on a 1920-wide screen, min(1280, 560) = 560.
    const int width =
        std::min(available.width() * 2 / 3, label->fontMetrics().averageCharWidth() * 70);
    const int textHeight =
        label->fontMetrics()
            .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, label->text())
            .height();
    // The text may take half the available height; a shorter text keeps the box as the toolkit
    // laid it out.
    const int room = available.height() / 2;
    if (textHeight <= room)
        return;
    // The scroll area takes the label's exact grid cell, so the icon and buttons keep their
    // places.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName("messageScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    label->setWordWrap(true);
    scroll->setWidget(label);
    // Fixed to the wrap width plus a vertical scroll bar, with the horizontal bar off, so the text
    // only scrolls up and down.
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), room);
    grid->addWidget(scroll, row, column, rowSpan, columnSpan);
}

class DesktopInteraction : public Interaction {
public:
    int messageBox(const MessageBoxRequest& request, QWidget* owner) override {
        QMessageBox box(iconFor(request.type), request.caption, request.text, QMessageBox::NoButton,
                        owner);
        QList<QMessageBox::StandardButton> buttons;
        switch (request.type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            buttons = {QMessageBox::Ok, QMessageBox::Cancel};
            break;
        case MB_YESNO:
            buttons = {QMessageBox::Yes, QMessageBox::No};
            break;
        case MB_YESNOCANCEL:
            buttons = {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
            break;
        default:
            buttons = {QMessageBox::Ok};
            break;
        }
        // Custom texts replace the standard labels in button order; a button with no text given
        // keeps the toolkit's label.
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QPushButton* button = box.addButton(buttons[i]);
            if (i < request.buttonTexts.size())
                button->setText(request.buttonTexts[i]);
        }
        fitOnScreen(box, owner);
        // The default-button bits divided by MB_DEFBUTTON2 give the button's index, so
        // MB_DEFBUTTON2 itself gives 1, the second button; index 0 or one past the last button
        // leaves the toolkit's choice.
        const qsizetype defaultIndex = (request.type & MB_DEFMASK) / MB_DEFBUTTON2;
        if (defaultIndex > 0 && defaultIndex < buttons.size())
            box.setDefaultButton(buttons[defaultIndex]);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        case QMessageBox::Cancel:
            return IDCANCEL;
        default:
            // A box with only OK that is closed by Esc still answers OK.
            return (request.type & MB_TYPEMASK) == MB_OK      ? IDOK
                   : (request.type & MB_TYPEMASK) == MB_YESNO ? IDNO
                                                              : IDCANCEL;
        }
    }

    std::optional<QString> fileDialog(const FileDialogRequest& request, QWidget* owner) override {
        const QString path =
            request.open ? QFileDialog::getOpenFileName(owner, request.title, request.initialFolder,
                                                        request.nameFilter)
                         : QFileDialog::getSaveFileName(owner, request.title, request.initialFolder,
                                                        request.nameFilter);
        // The toolkit returns an empty path when the user cancels, which becomes nullopt.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    }

    bool printSetup(QPrinter& printer, QWidget* owner) override {
        QPrintDialog dialog(&printer, owner);
        // Setting up only keeps the choice for the print jobs to come: its
        // button must not promise to print now.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
                confirm->setText("OK");
        // Only acceptance reports true; on acceptance the dialog has written the choices into
        // printer.
        return dialog.exec() == QDialog::Accepted;
    }

    // The desktop needs no notice of a modal dialog being shown.
    void modalDialogShown(CDialog&) override {}
};

DesktopInteraction desktop;
Interaction* current = &desktop;

} // namespace

Interaction& interaction() {
    return *current;
}

void setInteraction(Interaction* replacement) {
    current = replacement ? replacement : &desktop;
}

} // namespace platform
