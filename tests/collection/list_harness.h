#pragma once
// Opens the collection list over a group built for the test, loaded into a
// store as the program loads a group file, and runs a test's steps while the
// list runs modally. Drawing is recorded through the device-context recorder.

#include "appcore/group_text.h"
#include "collection/list_dlg.h"
#include "fixtures/group_fixture.h"
#include "platform/dc.h"
#include "platform/res_string.h"
#include "platform/win_app.h"
#include "res/resource.h"
#include "support/private_home.h"
#include "support/scripted_interaction.h"

#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <vector>

namespace listharness {

using platform::DrawCall;

// A group of count publishers "Naam01 Test" .. with no reports, for paging.
inline fixture::Group numberedGroup(int count, std::uint8_t month = 2) {
    fixture::Group group;
    group.month(month).number(4);
    for (int i = 1; i <= count; ++i)
        group.publisher(
            fixture::Publisher(QString("Naam%1").arg(i, 2, 10, QChar('0')).toStdString(), "Test"));
    return group;
}

class ListBench {
public:
    // Writes group as Groep.k09 in a folder of the bench's own and loads it.
    explicit ListBench(const fixture::Group& group) : groupPath(dir.filePath("Groep.k09")) {
        fixture::writeGroupFile(toStorePath(groupPath), group);
        if (store.loadGroupFile(toStorePath(groupPath)) != groupdata::StoreError::None ||
            !store.isLoaded())
            qFatal("group file cannot be loaded");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // What the main window hands the list: the month of the file's header,
    // here in yearSlot, and the group's number.
    ListSource source() {
        return {store, store.headerMonth(), yearSlot, store.groupNumber(), languageName};
    }

    // Runs the list modally and steps while it is shown; closes it with Esc
    // afterwards when the steps left it open.
    void withList(const std::function<void(CListDlg&)>& steps) {
        CListDlg list(source());
        bool ran = false;
        script.driveNextDialog([&](platform::CDialog& dialog) {
            QCOMPARE(&dialog, static_cast<platform::CDialog*>(&list));
            QCOMPARE(dialog.templateId(), 115);
            ran = true;
            steps(list);
            if (dialog.isRunning())
                QTest::keyClick(dialog.window(), Qt::Key_Escape);
        });
        list.DoModal();
        QVERIFY2(ran, "the collection list did not open");
        QVERIFY2(script.unexpected().isEmpty(), qPrintable(script.unexpected().join("; ")));
    }

    QTemporaryDir dir;
    PrivateHome home{dir.path()};
    ScriptedInteraction script;
    // Keeps the printer chosen in print setup, for this bench's list only.
    platform::CWinApp app;
    groupdata::GroupStore store;
    std::string languageName = ResString(res::IDS_LANGUAGE).toStdString();
    const QString groupPath;
    // The cells the list reads are those of the report month in this slot,
    // where the groups of the tests keep their reports.
    std::uint8_t yearSlot = 1;
};

// Paints the page as the screen does and returns what was drawn.
inline std::vector<DrawCall> paintedCalls(CListDlg& list, QImage* image = nullptr) {
    platform::DrawRecorder recorder;
    platform::setDrawRecorder(&recorder);
    const QPixmap pixmap = list.grid.widget()->grab();
    platform::setDrawRecorder(nullptr);
    if (image)
        *image = pixmap.toImage();
    return recorder.calls;
}

// The texts drawn, in order.
inline QStringList textsOf(const std::vector<DrawCall>& calls) {
    QStringList texts;
    for (const DrawCall& call : calls)
        if (call.kind == DrawCall::Text)
            texts << call.text;
    return texts;
}

inline void clickControl(CListDlg& list, int id) {
    QWidget* button = list.GetDlgItem(id)->widget();
    QVERIFY2(button->isVisible(), qPrintable(QString("button %1 is hidden").arg(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace listharness
