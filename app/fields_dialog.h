// A small tool window of labelled fields with OK and Cancel: what a new body on an orbit or a
// ready system is made from. OK runs the dialog's check; a value it cannot take is told in an
// error box and the dialog stays open with every value as typed, the field at fault focused.
// It opens with its first field focused, and a key that closes it is spent on it: the rest of
// that key press (its repeats and its release) never reaches the window below.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>
#include <string>

class QFormLayout;
class QLineEdit;

namespace sferion {

// A value the check refuses: the message, and the field to mend (none where no field is to
// blame, as for a table that is full). With no message, no box: the user has been asked
// already, and said no.
class TFieldError : public std::runtime_error {
 public:
  TFieldError(const QString& message, QWidget* field) : std::runtime_error(message.toStdString()), Field(field) {}
  QWidget* Field;
};

// How wide a title bar writes `title`: in the desktop's font, bold and at least 11 points as
// most desktops write titles, or in `font` where that is wider.
int TitleWidth(const QString& title, const QFont& font);

class TFieldsDialog : public QDialog {
  Q_OBJECT

 public:
  TFieldsDialog(QWidget* parent, const QString& title, const QString& objectName);

  // A row: the label, and the field named `name` (so that a test finds it).
  template <typename Field>
  Field* AddRow(const QString& label, const char* name, Field* field) {
    field->setObjectName(name);
    AddField(label, field);
    return field;
  }
  // A text field, with the text it had when the same dialog last closed, or `initial`.
  QLineEdit* AddLine(const QString& label, const char* name, const QString& initial);
  QLineEdit* AddLine(QWidget* label, const char* name, const QString& initial);
  void AddField(const QString& label, QWidget* field);
  // The label of a field's row, made by the form.
  QWidget* LabelOf(QWidget* field) const;
  // Keeps the text fields' values for the next opening in this run, by the fields' names.
  void KeepValuesIn(QHash<QString, QString>* kept) { kept_ = kept; }

  // Throws TFieldError, or any exception, for a value it refuses; returns once everything is
  // done that OK stands for.
  std::function<void()> Check;

  void accept() override;
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* NewLine(const char* name, const QString& initial);
  void Added(QWidget* field);

  QWidget* first_ = nullptr;  // the first field, focused when the dialog opens
  int heldKey_ = 0;           // the key pressed last in the dialog, until it is released

  QFormLayout* form_;
  QList<QLineEdit*> lines_;
  QHash<QString, QString>* kept_ = nullptr;
};

}  // namespace sferion
