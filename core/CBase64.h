#pragma once

#include <QByteArray>
#include <QString>
#include <variant>

// Base64 with this program's own rules: the alphabet and bit order of RFC
// 4648, but "=" pads the text to a multiple of 3 characters (not 4), and the
// decoder refuses any character outside the alphabet. Stored passwords of the
// earlier form depend on these rules.
class CBase64 {
  public:
    // vblnUnicode true: the text's code page 932 bytes; false: its UTF-16LE
    // bytes. A text that code page 932 cannot hold gives "" and ok false.
    QString StrConvBase64(const QString& vstrFrom, bool vblnUnicode, bool vbln24,
                          bool* ok = nullptr) const;

    // vblnCode true: the bytes as code page 932 text; false: the bytes.
    std::variant<QString, QByteArray> StrConvFromBase64(const QString& vstrFrom, bool vbln24,
                                                        bool vblnCode) const;

    static QString 符号化(const QByteArray& bytes, bool vbln24);
    // Nothing decodes to an empty array; ok tells a refused text apart.
    static QByteArray 復号(const QString& text, bool vbln24, bool* ok = nullptr);
};
