#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstring>

#include "UTF8検査.h"

// Which encoding other than code page 932 a file is surely in, from its
// bytes read in pieces. The program reads and writes code page 932 only: a
// file in another encoding would show garbled names, and a write would mix
// two encodings in one file.
//
// - UTF-16 and UTF-32: a byte order mark, or NUL bytes as one byte in eight
//   or more. UTF-16 has one in every ASCII character, and a data file is
//   mostly quotes, commas and digits; a stray NUL in a code page 932 file
//   is a fault of one field that the file's checks name, not an encoding.
// - UTF-8: as UTF8検査 decides.
// - EUC-JP: every byte from 0x80 on stands in a valid EUC-JP sequence (A1-FE
//   A1-FE, 8E A1-DF, 8F A1-FE A1-FE) and there is at least one. Code page 932
//   hiragana, katakana and most kanji have lead bytes 81-9F, which EUC-JP
//   uses only as 8E and 8F, so a real code page 932 text fails at its first
//   such character.
class 文字コード検査 {
  public:
    void 追加(QByteArrayView piece) {
        utf8_.追加(piece);
        for (qsizetype i = 0; seen_ < 4 && i < piece.size(); ++i) head_[seen_++] = piece[i];
        const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
        const auto* const end = p + piece.size();
        total_ += piece.size();
        for (; p < end; ++p) {
            // Once EUC-JP is ruled out, as a code page 932 file rules it out
            // at its first kana, only the NULs are left to count: memchr
            // passes over a file that has none at the speed of a copy.
            if (eucBroken_) {
                nul_ += NUL数(p, end);
                break;
            }
            const unsigned char b = *p;
            if (b == 0) ++nul_;
            if (need_ > 0) {
                if (b < 0xA1 || b > high_) {
                    eucBroken_ = true;
                    continue;
                }
                high_ = 0xFE;
                --need_;
                continue;
            }
            if (b < 0x80) continue;
            eucWide_ = true;
            if (b == 0x8E) {
                need_ = 1;
                high_ = 0xDF;
            } else if (b == 0x8F) {
                need_ = 2;
                high_ = 0xFE;
            } else if (b >= 0xA1 && b <= 0xFE) {
                need_ = 1;
                high_ = 0xFE;
            } else {
                eucBroken_ = true;
            }
        }
    }

    // "UTF-16", "UTF-32", "UTF-8" or "EUC-JP"; "" when the file may be code
    // page 932 (an ASCII-only file is).
    QString 結果() const {
        const auto h = [this](int i) {
            return i < seen_ ? static_cast<unsigned char>(head_[i]) : -1;
        };
        const bool bom32 = (h(0) == 0xFF && h(1) == 0xFE && h(2) == 0 && h(3) == 0) ||
                           (h(0) == 0 && h(1) == 0 && h(2) == 0xFE && h(3) == 0xFF);
        if (bom32) return QStringLiteral("UTF-32");
        if ((h(0) == 0xFF && h(1) == 0xFE) || (h(0) == 0xFE && h(1) == 0xFF))
            return QStringLiteral("UTF-16");
        if (nul_ > 0 && nul_ * 8 >= total_) {
            // An ASCII character in UTF-32 is one byte and three NULs.
            const bool wide4 = seen_ == 4 && ((h(0) != 0 && h(1) == 0 && h(2) == 0 && h(3) == 0) ||
                                              (h(0) == 0 && h(1) == 0 && h(2) == 0 && h(3) != 0));
            return wide4 ? QStringLiteral("UTF-32") : QStringLiteral("UTF-16");
        }
        if (utf8_.結果()) return QStringLiteral("UTF-8");
        if (!eucBroken_ && eucWide_ && need_ == 0) return QStringLiteral("EUC-JP");
        return {};
    }

  private:
    static qint64 NUL数(const unsigned char* p, const unsigned char* end) {
        qint64 n = 0;
        while (p < end) {
            const auto* nul =
                static_cast<const unsigned char*>(std::memchr(p, 0, static_cast<size_t>(end - p)));
            if (!nul) break;
            ++n;
            p = nul + 1;
        }
        return n;
    }

    UTF8検査 utf8_;
    char head_[4] = {};
    int seen_ = 0;
    qint64 nul_ = 0, total_ = 0;
    bool eucBroken_ = false, eucWide_ = false;
    int need_ = 0;  // EUC-JP trail bytes still to come
    unsigned char high_ = 0xFE;
};

namespace 文字コード {

// The encoding of a whole content, as 文字コード検査 decides it.
inline QString 判定(QByteArrayView content) {
    文字コード検査 test;
    test.追加(content);
    return test.結果();
}

// What the teacher is told about a file in another encoding.
inline QString 文(const QString& path, const QString& encoding) {
    return QStringLiteral(
               "%1 は %2 で保存されています（Shift_JIS のはずです）。"
               "Shift_JIS（CP932）で保存し直してください。")
        .arg(path, encoding);
}

}  // namespace 文字コード
