#pragma once
// TForm1, the program's main window. It lives for the whole run and is hidden most of the
// time: the program sits in the notification area, and the icon, its menu or the hot key
// Ctrl+Alt+S bring the window up. On the left the category tree, on the right the picture page
// of the chosen category in a browser control. A click on a picture is refused as a navigation
// and becomes one of four actions, chosen by three toggle buttons: insert the picture into the
// mail being written, add it to the favourites, open it in the balloon designer, or delete it.
// The close box only hides the window; the program ends through CloseProgram.
//
// The components are public under their designed names, for the windows and units that set
// their texts or act on them.

#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>

#include "app/AppContext.h"
#include "app/BrowserControl.h"
#include "library/Catalogue.h"
#include "library/ProgramFolders.h"
#include "settings/Settings.h"

namespace zelko {

class MainWindow : public QWidget {
  Q_OBJECT

 public:
  // FormCreate: hot key, program folders, settings and mail-program definitions; the
  // notification icon and the close-request and icon timers start at once.
  explicit MainWindow(AppContext& app);
  // FormDestroy: the hot key is given back.
  ~MainWindow() override;

  // --- Components
  QFrame* CoolBar1;
  QLabel* CoolBar1BandText;  // the text of the tool bar's band
  QFrame* Panel2;
  QToolButton* SpeedButton3;   // add pictures
  QToolButton* SpeedButton10;  // add a category
  QToolButton* SpeedButton12;  // delete mode
  QToolButton* SpeedButton2;   // settings
  QToolButton* SpeedButton9;   // information
  QToolButton* SpeedButton6;   // help
  QToolButton* SpeedButton11;  // exit
  QToolButton* SpeedButton8;   // homepage, not shown
  QFrame* Panel4;
  QLabel* Image3;
  QLabel* Gruppenlabel1;
  QToolButton* Image1;  // the information picture
  QTreeWidget* TreeView1;
  QLabel* Label1;
  QToolButton* SpeedButton4;  // balloon mode
  QLabel* Label3;
  QToolButton* SpeedButton5;  // favourites page
  QToolButton* SpeedButton7;  // favourites mode
  BrowserControl* CopyBrowser1;
  BrowserControl* WebBrowser1;
  QSystemTrayIcon* TrayIcon1;
  QMenu* PopupMenu1;
  QAction* TODOshow1;
  QAction* TODOWebsite1;
  QAction* TODOClose1;
  QTimer Timer1;  // start-up placement, once
  QTimer Timer3;  // polls for the close request
  QTimer Timer4;  // sets and blinks the notification icon
  QIcon Image2;   // the normal notification icon
  QIcon Image4;   // the second icon, shown for one tick in 31

  // --- State
  ProgramFolders Folders;
  Settings WindowSettings;
  Catalogue Categories;
  bool QuitRequested = false;
  bool FirstShowPending = true;
  int BlinkCounter = 0;

  // --- Procedures of the window
  // Fills TreeView1 from Categories, all nodes expanded, none selected.
  void FillCategoryTree();
  // Selects the first top-level node, then its first child, or that child's first child.
  void SelectFirstCategory();
  // The absolute index of the selected node; -1 when none is selected.
  int SelectedCategoryIndex() const;
  // Writes the page file for the folder and lets WebBrowser1 show it.
  void ShowCategoryPage(const std::string& folder);
  // Ends the program for real: the page file goes, the settings are saved, the window closes.
  void CloseProgram();
  // Puts the picture into the mail being written: CopyBrowser1 loads and copies it, then the
  // chosen mail program's window is activated and its keys are typed. A call made while an
  // insertion runs (its waits run the message loop) is queued and runs after it.
  void InsertPicture(const std::string& location);
  // The placement of the first showing, one second later (what showing the window starts).
  void StartPlacementTimer();
  void ApplyStartSettings();
  // Shrinks the tool bar's captions until they fit its width, so that a long translation is
  // not cut off; they grow back when there is room again.
  void FitToolBar();
  void PlaceForFirstStart();
  // Places the window's frame (not only its inside) with the top left corner there.
  void MoveFrameTo(int left, int top);
  // The position of the mail program chosen in the settings (-1 for none).
  int ChosenMailDef() const;
  // Writes the settings file from the window's place and the chosen mail program.
  void WriteWindowSettings();

  // Toggle buttons keep their state in their look: flat is off, raised is on.
  static bool IsModeOn(const QToolButton* button) { return !button->autoRaise(); }
  static void SetMode(QToolButton* button, bool on) { button->setAutoRaise(!on); }

  // --- Event handlers
  void Timer1Timer();
  void Timer3Timer();
  void Timer4Timer();
  void WMHotKey();
  void TrayIcon1Click();
  void TODOWebsite1Click();
  void TODOClose1Click();
  void SpeedButton4Click();
  void SpeedButton6Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void SpeedButton11Click();
  void SpeedButton12Click();
  // Library editing: add pictures, add an own category, the favourites page, and a click in
  // the tree, which removes an own category in delete mode.
  void SpeedButton3Click();
  void SpeedButton10Click();
  void SpeedButton5Click();
  void TreeView1Click();
  void TreeView1Change();
  // Decides whether the browser may go: the page file and web addresses may.
  void WebBrowser1BeforeNavigate2(const QString& url, bool& cancel);
  // A refused navigation: the clicked picture, handled by the mode buttons' state.
  void PictureClicked(const QString& url);

 protected:
  void closeEvent(QCloseEvent* event) override;  // FormCloseQuery
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;  // FormShow

 private:
  void BuildLayout();
  void BuildTray();
  void ConnectHandlers();
  void ConnectEditingHandlers();
  // Runs a change of the own categories; its error is shown to the user. The trees follow the
  // catalogue either way. True when the change succeeded.
  bool ChangeOwnCategories(const std::function<void()>& change);
  // The end of a run: page file deleted, settings written.
  void SaveOnExit();
  void Message(int text);
  bool Question(int text);
  std::string DataFile(const std::string& name) const;
  std::string PageFilePath() const;
  // One insertion from start to end; a picture that cannot be copied ends it with a message.
  void InsertOnePicture(const std::string& location);
  // Loads the location in CopyBrowser1; false when it fails or does not finish in time.
  bool LoadForCopy(const std::string& location);

  AppContext& app_;
  std::deque<std::string> pending_insertions_;
  bool inserting_ = false;
};

}  // namespace zelko
