// Start-up, shutdown and the document commands.
#include "app/kelvara_app.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>

#include "app/about_dialog.h"
#include "app/app_icon.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/qt_form_services.h"
#include "form/kelvara_view.h"

namespace {

// The settings store: organisation and application "Kelvara".
QSettings ApplicationSettings() { return QSettings(QStringLiteral("Kelvara"), QStringLiteral("Kelvara")); }

}  // namespace

CKelvaraApp::CKelvaraApp() = default;

CKelvaraApp::~CKelvaraApp() = default;

bool CKelvaraApp::InitInstance(const QStringList& files) {
  QApplication::setWindowIcon(kelvara::app::ApplicationIcon());
  kelvara::app::InstallOwnerlessMessageBox();
  {
    QSettings settings = ApplicationSettings();
    m_recentFiles.ReadFrom(settings);
  }

  m_frame = std::make_unique<CMainFrame>();
  QObject::connect(m_frame.get(), &CMainFrame::fileNewRequested, m_frame.get(), [this] { OnFileNew(); });
  QObject::connect(m_frame.get(), &CMainFrame::fileOpenRequested, m_frame.get(), [this] { OnFileOpen(); });
  QObject::connect(m_frame.get(), &CMainFrame::appAboutRequested, m_frame.get(), [this] { OnAppAbout(); });

  if (files.isEmpty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(files.constFirst())) {
    return false;
  }
  m_frame->show();
  return true;
}

void CKelvaraApp::ExitInstance() {
  QSettings settings = ApplicationSettings();
  m_recentFiles.WriteTo(settings);
}

void CKelvaraApp::OnFileNew() {
  m_doc.OnNewDocument();
  m_frame->SetDocumentTitle(m_doc.GetTitle());
  m_frame->View().OnInitialUpdate();
}

void CKelvaraApp::OnFileOpen() {
  if (std::optional<QString> path = kelvara::app::ChooseOpenPath(m_frame.get())) OpenDocumentFile(*path);
}

bool CKelvaraApp::OpenDocumentFile(const QString& path) {
  QString error;
  if (!m_doc.OnOpenDocument(path, error)) {
    QMessageBox::warning(m_frame.get(), QString::fromLatin1(kelvara::kApplicationTitle),
                         QStringLiteral("Failed to open document.\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
    return false;
  }
  m_recentFiles.Add(QDir::toNativeSeparators(m_doc.GetPathName()));
  m_frame->SetDocumentTitle(m_doc.GetTitle());
  m_frame->View().OnInitialUpdate();
  return true;
}

void CKelvaraApp::OnAppAbout() {
  CAboutDlg about(m_frame.get());
  about.exec();
}
