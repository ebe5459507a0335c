// The main window: builds the form and its view, the menu and the keyboard commands.
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include "app/form_commands.h"
#include "app/form_widget.h"
#include "app/qt_form_services.h"
#include "form/kelvara_view.h"
#include "shell/scroll_fit.h"

using kelvara::app::FormWidget;
using kelvara::app::QtFormServices;

CMainFrame::CMainFrame() {
  setObjectName(QStringLiteral("CMainFrame"));
  createForm();
  createView();
  createActions();
  createMenus();
  setDefaultSize();
}

CMainFrame::~CMainFrame() {
  m_services->ShutDown();
  m_view.reset();
  m_services.reset();
}

void CMainFrame::createForm() {
  m_form = new FormWidget;
  m_scrollArea = new QScrollArea(this);
  // The client area's sunken edge; the form scrolls in a window smaller than itself.
  m_scrollArea->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  m_scrollArea->setFocusPolicy(Qt::NoFocus);
  m_scrollArea->setWidget(m_form);
  setCentralWidget(m_scrollArea);
}

void CMainFrame::createView() {
  m_services = std::make_unique<QtFormServices>(*m_form, *this, [this] { FitToForm(); });
  m_view = std::make_unique<CKelvaraView>(*m_services);
  m_services->AttachView(m_view.get());
  kelvara::app::ConnectFormCommands(*m_form, *m_view);
}

void CMainFrame::createActions() {
  m_exitAction = new QAction(QStringLiteral("E&xit"), this);
  connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
  m_aboutAction = new QAction(QStringLiteral("&About Kelvara..."), this);
  connect(m_aboutAction, &QAction::triggered, this, &CMainFrame::appAboutRequested);

  // The keyboard commands. The clipboard and undo keys are left to the edits, which handle them
  // themselves; a window-wide shortcut here would take them away.
  auto* newAction = new QAction(QStringLiteral("New"), this);
  newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  connect(newAction, &QAction::triggered, this, &CMainFrame::fileNewRequested);
  auto* openAction = new QAction(QStringLiteral("Open"), this);
  openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(openAction, &QAction::triggered, this, &CMainFrame::fileOpenRequested);
  // Save has nothing to write: the document holds no data, and no file may lose its content to it.
  auto* saveAction = new QAction(QStringLiteral("Save"), this);
  saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  addActions({newAction, openAction, saveAction});
}

void CMainFrame::createMenus() {
  QMenu* fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
  fileMenu->addAction(m_exitAction);
  QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  helpMenu->addAction(m_aboutAction);
}

void CMainFrame::setDefaultSize() {
  // A new window starts about as large as the screen allows; the initial update then shrinks it to
  // the form, so the whole form shows wherever the screen is large enough.
  const QSize available = screen()->availableGeometry().size();
  resize(available - QSize(32, 64));
}

void CMainFrame::FitToForm() {
  // Before the first show nothing has laid the window out yet.
  if (layout() != nullptr) layout()->activate();
  const QSize area = m_scrollArea->size();
  const int edges = 2 * m_scrollArea->frameWidth();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
  const kelvara::shell::ScrollFit fit = kelvara::shell::FitContent(
      {area.width(), area.height()}, {m_form->width() + edges, m_form->height() + edges}, {bar, bar});
  if (fit.shrink.width > 0 || fit.shrink.height > 0)
    resize(size() - QSize(fit.shrink.width, fit.shrink.height));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (m_services->MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}
