#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstring>
#include <optional>
#include <vector>

// Lines and fields of the pupil data file, scanned as bytes: '"' and ','
// never occur inside a code page 932 double-byte character, so splitting on
// bytes is exact, and a line copied unchanged keeps its bytes.

// The lines of a file without their ends. A line ends at CR LF or LF; a CR
// on its own ends no line (it stays in the field that holds it), except as
// the file's last byte. An empty piece after the last line end is no line.
// Every reader and the copy of untouched lines split with this one routine,
// so that they agree on where a pupil's line stops.
std::vector<QByteArrayView> 行分割(QByteArrayView content);

// The lines of 行分割 for a file read in pieces, so that a reader keeps no
// more than one line besides the piece: each line goes to take once its end
// has been read, the last one at 終了. A line is valid during the call only.
class 逐次行分割 {
  public:
    // With 行末付き, each line goes to take with its ending ("\r\n", "\n",
    // or none at the end of the file), for a writer that copies it as it is.
    explicit 逐次行分割(bool 行末付き = false) : 行末付き_(行末付き) {}

    template <class F>
    void 追加(QByteArrayView piece, F&& take) {
        const char* p = piece.data();
        const char* const end = p + piece.size();
        while (p < end) {
            const auto* lf =
                static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
            if (!lf) break;
            const qsizetype n = 行末付き_ ? lf + 1 - p : lf - p;
            if (rest_.isEmpty()) {
                take(行(QByteArrayView(p, n)));
            } else {
                rest_.append(p, n);
                take(行(rest_));
                rest_.clear();
            }
            p = lf + 1;
        }
        rest_.append(p, end - p);
    }
    template <class F>
    void 終了(F&& take) {
        if (!rest_.isEmpty()) take(行(rest_));
        rest_.clear();
    }

  private:
    QByteArrayView 行(QByteArrayView line) const {
        return !行末付き_ && line.endsWith('\r') ? line.chopped(1) : line;
    }
    bool 行末付き_;
    QByteArray rest_;
};

// A line that holds nothing but blanks is no record.
bool 空行(QByteArrayView line);

// Reads the fields of one line in turn, by the rules for hand-edited files:
// blanks before a field are skipped; a quoted field ends at the next quote and
// whatever follows up to the next "," is dropped; an unquoted field ends at
// "," or the line end and loses its trailing blanks.
class 行走査 {
  public:
    explicit 行走査(QByteArrayView line) : line_(line) {}

    // The raw text of the next field, or nothing when the line has no more.
    std::optional<QByteArrayView> 次();
    // Skips n fields; false when the line ends first.
    bool 読み飛ばし(int n);
    // The bytes not read yet, as they stand.
    QByteArrayView 残り() const { return line_.sliced(pos_); }
    // Number of fields read so far.
    int 読んだ数() const { return count_; }
    bool 終わり() const { return done_; }

  private:
    QByteArrayView line_;
    qsizetype pos_ = 0;
    int count_ = 0;
    bool done_ = false;
};

// Whether a quoted field that 行走査 gave for the line lost its closing
// quote: the line has none after it, or the quote taken for it is followed by
// more than blanks before the next "," (as a rule the opening quote of the
// next field, so every field after it stands one place off).
bool 引用符未閉(QByteArrayView line, QByteArrayView raw);

// The text of a field: decoded, with "&Wquate&" and "&WquateZen&" undone,
// and in a multi-line field "&vbCrLf&" as CR LF.
QString 項目文字列(QByteArrayView raw, bool multiLine);

// The escaped text of a field as it goes between the quotes: line breaks (CR
// LF, or a lone CR or LF) as "&vbCrLf&" in a multi-line field, then the two
// quote marks. The caller encodes it.
QString 項目エスケープ(const QString& text, bool multiLine);

// Field 1 written back as read, without decoding it: only '"' and ” (81 68)
// gain their escapes, so bytes that are not code page 932 stay as they are.
QByteArray 生項目再エスケープ(QByteArrayView raw);
// The same, appended to out.
void 生項目再エスケープ追加(QByteArray& out, QByteArrayView raw);
// Whether 生項目再エスケープ gives the field back unchanged.
bool 再エスケープ不要(QByteArrayView raw);
