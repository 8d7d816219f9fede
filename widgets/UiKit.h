#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTextEdit>
#include <functional>

#include "FontNames.h"

class CIniFile;

// What the windows need that Qt does not give as it stands.
namespace uikit {

// The font names the settings hold (the forms were laid out with them) resolve
// to the installed fonts with the same metrics.
void フォント置換登録();

// Screen pixels for a length in twips (1440 to the inch) at the widget's DPI.
int ピクセル(double twips, const QWidget* w);

// A box for numbers: right-aligned, input method off, typed characters other
// than digits, "." and Backspace swallowed (navigation keys keep working), and
// nothing kept that would not read as a number, typed or pasted.
void 数値欄(QLineEdit* box);
// A box whose text is read by the number it begins with (a length in mm of
// a settings dialog): the same key filter, no check of the whole text, so
// "1.2.3" typed stays as typed and reads as 1.2.
void 数値キー欄(QLineEdit* box);
// A box for a date part or a grade: right-aligned, input method off.
void 日付欄(QLineEdit* box);

// A single-line box: a line break pasted or committed into it is dropped.
void 一行欄(QLineEdit* box);
// Puts a stored text into a one-line box as it is: a number box shows it
// unconverted ("." or full-width digits stay), and 欄文字 gives it back
// whole, even past the length a box holds, until the teacher changes it.
void 欄設定(QLineEdit* box, const QString& text);
// The box's text as it is stored: the text 欄設定 gave it while the box still
// shows it; otherwise, for a number box left half-typed ("."), what leaving
// the box would have made of it.
QString 欄文字(const QLineEdit* box);

// Enter in the box moves the focus to next and presses nothing.
void Enterで移動(QLineEdit* box, QWidget* next);
// Enter in the box runs action, and presses no button of the dialog.
void Enterで実行(QLineEdit* box, std::function<void()> action);

// A blue caption with a pointing hand: the output settings of a print item.
QLabel* 出力設定ラベル(const QString& caption, const QString& printItem, QWidget* parent);
// The print item a caption stands for ("" for a plain caption).
QString 印刷項目(const QLabel* label);

// A multi-line box that wraps at its width and has no scroll bars. Its
// automatic line breaks become real ones when its text is collected, so each
// line as the screen shows it is a line of the stored text; while the teacher
// types, the text keeps flowing.
QTextEdit* 複数行欄(const QString& name, double widthTwips, double heightTwips, QWidget* parent);
// Gives a multi-line box another outer width: its lines wrap at that width's
// wrap width from now on.
void 複数行幅設定(QTextEdit* box, double widthTwips);
// The width in twips a multi-line box's lines wrap at.
double 複数行幅(const QTextEdit* box);
// The text as the user sees it: every screen line a line, joined by CR LF.
QString 折返し読取り(const QTextEdit* box);
// The text to store from a box that was filled with stored: the text as the
// user sees it once the user has edited the box, the stored text untouched
// otherwise (so a pupil who is only looked at keeps every byte of the file).
QString 複数行取込み(const QTextEdit* box, const QString& stored);
// Puts the stored text (CR LF line breaks) into the box.
void 複数行設定(QTextEdit* box, const QString& text);

// The font of a print item: "Font" (default given) and "FontSize" of its
// section; a size that reads as 0 is the default size. An empty name keeps
// the box's current font name.
void 印刷項目フォント設定(QWidget* box, CIniFile& settings, const QString& section,
                          const QString& defaultName, double defaultSize);

// A box of an item of the current forms: the font and size of its print item
// (the print settings' "Font" and "FontSize", the layout's by default), the
// width of its box on paper, and its fit mark.
void 令和欄設定(QWidget* box, CIniFile& settings, const QString& item);
// A box that keeps its own font and width on screen, told whether its text
// fits the printed box of an item of the current forms.
void 令和収まり設定(QWidget* box, CIniFile& settings, const QString& item);

}  // namespace uikit
