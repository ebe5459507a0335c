// CMainFrame: the main window. Caption, menu, keyboard commands and icon, around the form and its view.
#pragma once

#include <QMainWindow>
#include <memory>

class CKelvaraView;
class QScrollArea;

namespace kelvara::app {
class FormWidget;
class QtFormServices;
}  // namespace kelvara::app

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  CMainFrame();
  // Ends a running job before the view goes.
  ~CMainFrame() override;

  CKelvaraView& View() { return *m_view; }
  kelvara::app::FormWidget& Form() { return *m_form; }
  kelvara::app::QtFormServices& Services() { return *m_services; }

  // Shrinks the window in each direction in which its client area is larger than the form; in a
  // direction in which it is smaller the window keeps its size and the form scrolls.
  void FitToForm();

 signals:
  void fileNewRequested();
  void fileOpenRequested();
  void appAboutRequested();

 protected:
  // Refused while a job runs, as the form's Exit button refuses.
  void closeEvent(QCloseEvent* event) override;

 private:
  void createForm();
  void createView();
  void createActions();
  void createMenus();
  void setDefaultSize();

  QScrollArea* m_scrollArea = nullptr;
  kelvara::app::FormWidget* m_form = nullptr;
  std::unique_ptr<kelvara::app::QtFormServices> m_services;
  std::unique_ptr<CKelvaraView> m_view;
  QAction* m_exitAction = nullptr;
  QAction* m_aboutAction = nullptr;
};
