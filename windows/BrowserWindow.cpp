/*
 * Builds the web page dialog, registers it in the shared context and gates its browser control:
 * the caller sets PassFirstNavigation before navigating, WebBrowser1BeforeNavigate2 lets that one
 * navigation through and clears the flag, and cancels every later one; NavigationCancelled, wired
 * to the control's signal of that name, opens its address through ShellOpen.
 */
#include "windows/BrowserWindow.h"

#include "app/MyTricks.h"
#include "windows/WindowLook.h"

namespace zelko {

namespace {

constexpr int kWidth = 772;
constexpr int kHeight = 473;
constexpr int kStripHeight = 31;

constexpr int kCaption = 1;
constexpr int kContinue = 43;

}  // namespace

BrowserForm::BrowserForm(AppContext& app)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      app_(app) {
  app_.browser_form = this;
  setWindowTitle(QStringLiteral("Zelko"));
  SetFixedClientArea(this, kWidth, kHeight);

  WebBrowser1 = new BrowserControl(app_.browsers, BrowserControl::Kind::kShown, this);
  // The page fills all but the bottom strip: 473 - 31 = 442 pixels tall.
  WebBrowser1->setGeometry(0, 0, kWidth, kHeight - kStripHeight);
  BitBtn7 = MakeBitBtn(this, QStringLiteral("weiter"), QStringLiteral("glyph-continue.png"),
                       PictureSide::kRight);
  // The button sits at x 772 - 110 = 662 and y 442 + 3 = 445, 3 pixels into the strip.
  BitBtn7->setGeometry(kWidth - 110, kHeight - kStripHeight + 3, 104, 25);

  connect(WebBrowser1, &BrowserControl::BeforeNavigate2, this,
          &BrowserForm::WebBrowser1BeforeNavigate2);
  connect(WebBrowser1, &BrowserControl::NavigationCancelled, this,
          &BrowserForm::NavigationCancelled);
  connect(BitBtn7, &QPushButton::clicked, this, &BrowserForm::BitBtn7Click);
}

BrowserForm::~BrowserForm() {
  app_.browser_form = nullptr;
}

void BrowserForm::ApplyTexts() {
  setWindowTitle(app_.Text(kCaption));
  BitBtn7->setText(app_.Text(kContinue));
}

void BrowserForm::WebBrowser1BeforeNavigate2(const QString&, bool& cancel) {
  cancel = !PassFirstNavigation;
  PassFirstNavigation = false;
}

void BrowserForm::NavigationCancelled(const QString& url) {
  ShellOpen(app_.platform, url.toStdString());
}

void BrowserForm::BitBtn7Click() {
  accept();
}

}  // namespace zelko
