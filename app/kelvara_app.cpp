// Start-up, shutdown and the document commands.
#include "app/kelvara_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/qt_form_services.h"
#include "app/recent_file_settings.h"
#include "form/kelvara_view.h"

namespace {

// The settings store: organisation and application "Kelvara".
QSettings ApplicationSettings() { return QSettings(QStringLiteral("Kelvara"), QStringLiteral("Kelvara")); }

}  // namespace

CKelvaraApp::CKelvaraApp() = default;

// Defined here because unique_ptr needs the complete CMainFrame to delete it. Members go in
// reverse order, so the document is destroyed before the frame and the recent-file list it was
// built on.
CKelvaraApp::~CKelvaraApp() = default;

// The recent-file list is read before the document receives it, and the frame exists before New or
// Open runs, since SetCaption and ShowWarning go through m_frame.
bool CKelvaraApp::InitInstance(const QStringList& files) {
  QApplication::setWindowIcon(kelvara::app::ApplicationIcon());
  kelvara::app::InstallOwnerlessMessageBox();
  {
    QSettings settings = ApplicationSettings();
    kelvara::app::ReadRecentFiles(settings, m_recentFiles);
  }

  m_frame = std::make_unique<CMainFrame>();
  // The DocumentHost base is private, so the conversion has to happen inside this class;
  // make_unique could not make it.
  kelvara::shell::DocumentHost& host = *this;
  m_doc = std::make_unique<CKelvaraDoc>(host, m_frame->View(), m_recentFiles);
  // The frame is also the context object, so these connections end with it.
  QObject::connect(m_frame.get(), &CMainFrame::fileNewRequested, m_frame.get(), [this] { OnFileNew(); });
  QObject::connect(m_frame.get(), &CMainFrame::fileOpenRequested, m_frame.get(), [this] { OnFileOpen(); });
  QObject::connect(m_frame.get(), &CMainFrame::appAboutRequested, m_frame.get(), [this] { OnAppAbout(); });

  if (files.isEmpty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(files.constFirst())) {
    // The window has not been shown yet, and main then exits with 1 without calling ExitInstance,
    // so the list is not written back.
    return false;
  }
  m_frame->show();
  return true;
}

void CKelvaraApp::ExitInstance() {
  QSettings settings = ApplicationSettings();
  kelvara::app::WriteRecentFiles(settings, m_recentFiles);
}

void CKelvaraApp::OnFileNew() { m_doc->OnNewDocument(); }

void CKelvaraApp::OnFileOpen() {
  // A cancelled dialog gives no path and opens nothing. The result of the open is ignored here,
  // unlike at start-up, so a failure does not end the program.
  if (std::optional<QString> path = kelvara::app::ChooseOpenPath(m_frame.get())) OpenDocumentFile(*path);
}

bool CKelvaraApp::OpenDocumentFile(const QString& path) {
  return m_doc->OnOpenDocument(QDir::toNativeSeparators(path).toStdString());
}

void CKelvaraApp::OnAppAbout() {
  CAboutDlg about(m_frame.get());
  about.exec();
}

QStringList CKelvaraApp::RecentFiles() const {
  QStringList entries;
  for (const std::string& path : m_recentFiles.Entries()) entries << QString::fromStdString(path);
  return entries;
}

// Opening is the whole test: the file is closed unread, and `error` is set only on failure. Run
// from /home/u, data/a.txt gives the path /home/u/data/a.txt and the name a.txt.
std::optional<kelvara::shell::OpenedFile> CKelvaraApp::ProbeFile(const std::string& path,
                                                                 std::string& error) {
  const QString name = QString::fromStdString(path);
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString().toStdString();
    return std::nullopt;
  }
  file.close();
  const QFileInfo info(name);
  return kelvara::shell::OpenedFile{QDir::toNativeSeparators(info.absoluteFilePath()).toStdString(),
                                    info.fileName().toStdString()};
}

void CKelvaraApp::SetCaption(const std::string& caption) {
  m_frame->setWindowTitle(QString::fromStdString(caption));
}

void CKelvaraApp::ShowWarning(const std::string& text) {
  QMessageBox::warning(m_frame.get(), QString::fromLatin1(kelvara::kApplicationTitle),
                       QString::fromStdString(text));
}
