#pragma once
// TStatusForm, the progress window: a frameless strip of 300 × 22 pixels in the middle of the
// screen, filled by one gradient progress bar. The picture import sets the bar's maximum and
// position, shows the window without blocking and closes it when done.

#include <QProgressBar>
#include <QWidget>

#include "app/AppContext.h"

namespace zelko {

class StatusForm : public QWidget {
  Q_OBJECT

 public:
  explicit StatusForm(AppContext& app);
  ~StatusForm() override;

  // Range 0 to 100 unless the caller sets another maximum; a border of (128, 86, 0), a
  // background from (255, 236, 198) to white and a bar from (255, 222, 155) to (183, 123, 0).
  QProgressBar* XiProgressBar1;

  // Sets the bar's position and paints it at once, also while the program waits.
  void SetPosition(int position);

 private:
  AppContext& app_;
};

}  // namespace zelko
