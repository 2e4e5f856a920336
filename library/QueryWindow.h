#pragma once
// TQueryForm, the name prompt: a line of text under a prompt, and a button that closes the
// window. The caller reads Edit1 afterwards; the close box keeps the typed text as well.

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "app/AppContext.h"

namespace zelko {

class QueryForm : public QDialog {
  Q_OBJECT

 public:
  explicit QueryForm(AppContext& app);
  ~QueryForm() override;

  // --- Components
  QLabel* Label1;  // the prompt
  QLineEdit* Edit1;
  QPushButton* BitBtn3;  // "weiter"

  // --- Event handlers
  void BitBtn3Click();

 private:
  AppContext& app_;
};

// Prepares the name prompt (the prompt text, an empty Edit1, the welcome window's "weiter"
// caption as it reads now) and shows it modally; the caller then reads Edit1.
void AskCategoryName(AppContext& app, const QString& prompt);

}  // namespace zelko
