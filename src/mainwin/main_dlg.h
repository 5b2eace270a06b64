#pragma once
// The main window: the publisher list of the loaded group, the counts of
// missing reports, and the buttons that open every other dialog. It owns the
// session of the run and hands it to the dialogs it opens.

#include "appcore/group_text.h"
#include "groupdata/group_overview.h"
#include "groupdata/group_store.h"
#include "mail/mail_content.h"
#include "mainwin/front_request.h"
#include "mainwin/instance_lock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "session/session.h"

#include <QIcon>
#include <QString>

#include <memory>
#include <optional>

class CMainDlg : public platform::CDialog {
public:
    explicit CMainDlg(platform::CWnd* parent = nullptr);
    ~CMainDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;
    // The exit sequence: saves the group file, frees the store, writes the settings.
    void OnCancel() override;
    void DoDataExchange(platform::CDataExchange* pDX) override;
    const platform::MessageMap& GetMessageMap() const override;
    void OnSysCommand(unsigned id) override;

    void FillPublisherList();
    void UpdateCaptions();
    void OnSelchangePublisherList();
    void OnFilterClicked();
    void OnOpenGroupFile();
    void OnSendAdditions();
    void OnViewList();
    void OnHelpButton();
    void OnDblclkPublisherList();
    // Publisher contact.
    void OnNextPhone();
    void OnDial();
    void OnPreviewReminder();
    void OnMailReminder();

    // Sets selectedItem to the selected line; false when no line is selected.
    bool rememberSelectedLine();
    enum class SaveOutcome {
        Saved,    // the group is on disk, or has nothing to write
        Failed,   // not saved; told unless tellFailure was false
        WentBack, // the file was gone and the user chose to go back to the list
    };
    // Has the session write the loaded group back over its file (see
    // Session::saveLoadedGroup) and tells the user what went wrong. A file
    // changed on disk since it was last read or written is overwritten only
    // when the user says so (attended) or never (unattended). A failure is
    // told unless tellFailure is false (a question about the unsaved list
    // follows).
    SaveOutcome saveLoadedGroup(bool attended = true, bool tellFailure = true);
    // Before the loaded list is let go (at exit, or when another list or a
    // restored version takes its place): saves it, and asks once what becomes
    // of it when that did not happen. True when the list may be let go.
    bool saveBeforeLettingGo();
    // After a save that did not happen: asks whether to save elsewhere, drop
    // the entries, or go back to the list. True when the list may be let go.
    bool resolveUnsavedList();
    // The loaded file is gone: asks whether to save elsewhere, create it anew
    // where it was, or go back to the list. True when the group was saved.
    bool resolveVanishedFile();
    // The exit sequence for a session that ends without the user: saves
    // without asking (a file that cannot be written, is gone or was changed
    // on disk is left as it was, and entries it could not take go to an
    // emergency copy that the next start offers), writes the settings. Runs
    // at most once, like OnCancel.
    void endSessionUnattended();
    // At start-up: tells where the emergency copy of an earlier run is and
    // offers to open it.
    void offerEmergencyCopy();
    // Puts a kept version of the group file back, chosen from a list.
    void OnRestoreBackup();
    // Whether the exit sequence has run.
    bool exitDone() const { return exited; }
    // Whether the run ended with entries that are not in the loaded file.
    bool unsavedAtExit() const { return unsavedAtEnd; }

    // The overview of the group (overview_handlers.cpp).
    void OnShowTotals();
    void OnShowCard();
    void OnExportCsv();
    void OnSearchChanged();
    void OnVisitFilterClicked();
    // Puts the publisher of the report stored last back as before it, once.
    void OnUndoLastReport();
    // Mails the reminder to every publisher still missing who has an address.
    void OnMailAllReminders();
    void focusSearch();
    void clearSearch();
    // Whether the list shows publisher under its filters and search.
    bool isListed(unsigned publisher) const;
    int filterVisit = 0;

    platform::CListBox publisherList;
    int filterNoReport = 0;
    int selectedItem = 0;
    QString startDirectory;
    QIcon appIcon;
    // The run's state; the dialogs opened from here are handed it.
    Session session;
    // The selected publisher's numbers and reminder address, and the number shown.
    groupdata::PublisherContact contact;

private:
    groupdata::GroupStore& store() { return session.store(); }
    const groupdata::GroupStore& store() const { return session.store(); }
    // Takes the lock of groupFile for this window, keeping the current one
    // when that file is open elsewhere; says so and returns false then.
    bool lockGroupFile(const QString& groupFile);
    // Tells the user what went wrong in a save to path, unless the session is
    // ending unattended; true when the group was saved.
    bool tellSaveReport(const SaveReport& report, const QString& path,
                        bool tellFailure = true) const;
    // The group file to open at start-up: the one on the command line, else
    // the one last used; empty, once the user has been told, when it cannot be
    // opened.
    QString startupGroupFile();
    // Tells how to open the secretary's list while none is open.
    void showOpenHint();
    // Loads the group file at path and shows it.
    void showGroupFile(const QString& path);
    void writeSettings();
    // Asks for another file and saves the group there; true when saved.
    bool saveElsewhere();
    void showAboutBox();
    // Hides the contact controls and gives the OK button its plain caption.
    void clearContact();
    QString plainOkCaption;
    // Whether the desktop can place a call, so that "Bel" is worth showing.
    bool canDial();
    std::optional<bool> dialAvailable;
    bool exited = false;
    bool unsavedAtEnd = false;
    // Nobody is there to read a message: the session is ending unattended.
    bool quiet = false;
    std::unique_ptr<InstanceLock> instanceLock;
    // Brings this window forward when the program is started again on its file.
    void listenForFrontRequests(const QString& socket);
    std::unique_ptr<FrontRequestListener> frontRequests;

    // The reminder to hand in the month's report, to address.
    MailContent reminderMail(const QString& address) const;
    void setUpOverview();
    void updateOverviewButtons();
    groupdata::CalendarMonth reportCalendarMonth() const;
    bool isListFiltered() const;
    // The name typed into the search field, in the group file's code page;
    // nothing when it holds a character no name can have.
    std::optional<std::string> searchQuery = std::string();
    // The report stored last in this run, with what it replaced.
    struct StoredReport {
        unsigned publisher;
        groupdata::PublisherRecord before;
        QString lastEntryBefore;
    };
    void rememberStoredReport(unsigned publisher, const groupdata::PublisherRecord& before,
                              const QString& lastEntryBefore);
    std::optional<StoredReport> undoableReport;
};
