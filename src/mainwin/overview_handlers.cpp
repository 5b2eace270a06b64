// The overview of the group from the main window: the month's totals, a
// publisher's record card, the CSV export, finding a name, the publishers
// who need a visit, and taking back the report stored last.
#include "groupdata/cp1252.h"
#include "groupdata/csv_export.h"
#include "mainwin/file_dlg.h"
#include "mainwin/main_dlg.h"
#include "overview/overview_dlg.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "res/resource.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSaveFile>
#include <QShortcut>

using namespace platform;

namespace {

// Esc in the search field empties it and goes back to the list, instead of
// closing the program as Esc in the main window does.
class SearchKeys : public QObject {
public:
    SearchKeys(CMainDlg& dialog, QObject* parent) : QObject(parent), dlg(dialog) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return false;
        dlg.clearSearch();
        return true;
    }

private:
    CMainDlg& dlg;
};

} // namespace

void CMainDlg::setUpOverview() {
    QWidget* search = GetDlgItem(res::IDC_SEARCH)->widget();
    search->installEventFilter(new SearchKeys(*this, search));
    static_cast<QLineEdit*>(search)->setPlaceholderText("Zoek (Ctrl+F)");
    const auto addKey = [this](const QKeySequence& key, auto handler) {
        auto* shortcut = new QShortcut(key, window());
        QObject::connect(shortcut, &QShortcut::activated, window(),
                         [this, handler] { (this->*handler)(); });
    };
    addKey(QKeySequence::Find, &CMainDlg::focusSearch);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_Z), &CMainDlg::OnUndoLastReport);
    addKey(QKeySequence(Qt::CTRL | Qt::Key_K), &CMainDlg::OnShowCard);
}

void CMainDlg::updateOverviewButtons() {
    const int groupShow = store().publisherCount() != 0 ? SW_SHOW : SW_HIDE;
    for (int id :
         {res::IDC_FILTER_VISIT, res::IDC_TOTALS, res::IDC_EXPORT_CSV, res::IDC_REMIND_ALL})
        GetDlgItem(id)->ShowWindow(groupShow);
    GetDlgItem(res::IDC_CARD)->ShowWindow(publisherList.GetCount() > 0 ? SW_SHOW : SW_HIDE);
}

groupdata::CalendarMonth CMainDlg::reportCalendarMonth() const {
    return groupdata::reportCalendarMonth(session.reportMonth(), session.reportYear());
}

bool CMainDlg::isListed(unsigned publisher) const {
    if (filterNoReport != 0 &&
        !store().isReportMissing(publisher, session.reportMonth(), session.yearSlot()))
        return false;
    if (filterVisit != 0 && !groupdata::needsVisit(groupdata::activityStatus(
                                store().publisher(publisher), reportCalendarMonth())))
        return false;
    // A character the group file cannot hold is in nobody's name.
    return searchQuery && groupdata::nameMatches(store(), publisher, *searchQuery);
}

bool CMainDlg::isListFiltered() const {
    return filterNoReport != 0 || filterVisit != 0 || !searchQuery || !searchQuery->empty();
}

void CMainDlg::OnSearchChanged() {
    const groupdata::Cp1252Encoding typed =
        groupdata::utf8ToCp1252(GetDlgItemText(res::IDC_SEARCH).toStdString());
    searchQuery = typed.ok() ? std::optional<std::string>(typed.text) : std::nullopt;
    // The first match is the one Enter opens.
    selectedItem = 0;
    FillPublisherList();
    GetDlgItem(res::IDC_SEARCH)->SetFocus();
    UpdateCaptions();
}

void CMainDlg::focusSearch() {
    GotoDlgCtrl(GetDlgItem(res::IDC_SEARCH));
}

void CMainDlg::clearSearch() {
    SetDlgItemText(res::IDC_SEARCH, QString());
    searchQuery = std::string();
    FillPublisherList();
    UpdateCaptions();
}

void CMainDlg::OnVisitFilterClicked() {
    filterVisit = IsDlgButtonChecked(res::IDC_FILTER_VISIT) == BST_CHECKED ? 1 : 0;
    FillPublisherList();
    UpdateCaptions();
}

void CMainDlg::OnShowTotals() {
    TotalsDlg totals(store(), reportCalendarMonth(), window());
    totals.exec();
    publisherList.SetFocus();
}

void CMainDlg::OnShowCard() {
    if (!rememberSelectedLine())
        return;
    CardDlg card(store(), reportCalendarMonth(), unsigned(publisherList.GetItemData(selectedItem)),
                 window());
    card.exec();
    publisherList.SetFocus();
}

void CMainDlg::OnExportCsv() {
    const QString groupFile = session.loadedPath();
    const QFileInfo group(groupFile);
    CFileDlg dlg(false, group.completeBaseName() + ".csv", "CSV-bestanden (*.csv)");
    dlg.initialDir = group.absolutePath();
    dlg.title = "Exporteer naar CSV";
    if (dlg.DoModal() == IDOK) {
        const QString path = dlg.GetPathName();
        // The export must never take the place of the list it comes from.
        if (group.exists() && QFileInfo(path).canonicalFilePath() == group.canonicalFilePath()) {
            AfxMessageBox(QString("%1 is de lijst zelf. Kies een andere naam voor het CSV-bestand.")
                              .arg(path),
                          MB_OK);
            publisherList.SetFocus();
            return;
        }
        const std::string csv = groupdata::groupCsv(store(), reportCalendarMonth());
        QSaveFile file(path);
        // Personal data: never more readable than the group file it comes from.
        const auto readable =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
        const bool written =
            file.open(QIODevice::WriteOnly) &&
            file.write(csv.data(), qint64(csv.size())) == qint64(csv.size()) &&
            file.setPermissions(group.exists()
                                    ? group.permissions() &
                                          (readable | QFile::ReadGroup | QFile::ReadOther)
                                    : readable) &&
            file.commit();
        if (!written)
            AfxMessageBox(AfxFormatString1(res::IDS_CANNOT_CREATE, path), MB_OK);
    }
    publisherList.SetFocus();
}

void CMainDlg::rememberStoredReport(unsigned publisher, const groupdata::PublisherRecord& before,
                                    const QString& lastEntryBefore) {
    undoableReport = StoredReport{publisher, before, lastEntryBefore};
}

void CMainDlg::OnUndoLastReport() {
    if (!undoableReport)
        return;
    // Only the last report of the run, and only once: an undo of the undo
    // would be a report nobody entered.
    const StoredReport stored = *undoableReport;
    undoableReport.reset();
    store().replacePublisher(stored.publisher, stored.before);
    session.setLastEntry(stored.lastEntryBefore);
    UpdateCaptions();
    saveLoadedGroup();
    if (isListFiltered())
        FillPublisherList();
    else
        OnSelchangePublisherList();
    publisherList.SetFocus();
}
