/*
 * Opens a zip archive read-only through libzip and reads one member into memory under a size
 * bound. The libzip handle is kept as an untyped pointer, cast back by the helper, and discarded
 * unwritten on destruction. 読込み returns nothing until 開く has succeeded. A member is found by exact
 * name or by a single "/name" suffix, refused when its stated size passes the bound or its packing
 * ratio looks like a bomb, then read in chunks.
 */
#include "名簿Zip.h"

#include <zip.h>

#include <QFile>

#include "FileIo.h"

namespace {
zip_t* Z(void* p) { return static_cast<zip_t*>(p); }
}  // namespace

名簿Zip::~名簿Zip() {
    if (zip_) zip_discard(Z(zip_));
}

bool 名簿Zip::Zipか(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    // Either of two four-byte signatures counts: a member's local header, or the end record that
    // an empty archive starts with.
    return head == QByteArrayLiteral("PK\x03\x04") || head == QByteArrayLiteral("PK\x05\x06");
}

bool 名簿Zip::開く(const QString& path, QString* error) {
    path_ = path;
    int code = 0;
    // The path goes through the platform file-name encoding so non-ASCII paths open; on failure
    // libzip leaves its error code in code, which becomes the message.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip_) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        if (error)
            *error = QStringLiteral("%1 を zip として開けません: %2")
                         .arg(path, QString::fromLocal8Bit(zip_error_strerror(&e)));
        zip_error_fini(&e);
        return false;
    }
    return true;
}

std::optional<QByteArray> 名簿Zip::読込み(const QString& name, qint64 上限, QString* error) {
    if (!zip_) return std::nullopt;
    zip_int64_t at = zip_name_locate(Z(zip_), name.toUtf8().constData(), 0);
    if (at < 0) {
        // The leading slash makes "a.csv" match "dir/a.csv" but not "dira.csv"; a second match is
        // an error rather than a choice.
        const QByteArray tail = '/' + name.toUtf8();
        const zip_int64_t n = zip_get_num_entries(Z(zip_), 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* member = zip_get_name(Z(zip_), static_cast<zip_uint64_t>(i), 0);
            if (!member || !QByteArrayView(member).endsWith(tail)) continue;
            if (at >= 0) {
                if (error)
                    *error = QStringLiteral("%1 に %2 が二つ以上あります。").arg(path_, name);
                return std::nullopt;
            }
            at = i;
        }
        if (at < 0) return std::nullopt;
    }
    const auto index = static_cast<zip_uint64_t>(at);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Z(zip_), index, 0, &st) != 0) {
        if (error)
            *error = QStringLiteral("%1 の %2 を読めません: %3")
                         .arg(path_, name, QString::fromLocal8Bit(zip_strerror(Z(zip_))));
        return std::nullopt;
    }
    const auto tooLarge = [&](qint64 size) {
        if (error)
            *error = QStringLiteral(
                         "%1 の %2 は展開すると大きすぎます（%3。名簿なら %4 まで）。"
                         "名簿の zip ではないか、壊れています。")
                         .arg(path_, name, fileio::大きさ文(size), fileio::大きさ文(上限));
        return std::nullopt;
    };
    if ((st.valid & ZIP_STAT_SIZE) && static_cast<qint64>(st.size) > 上限)
        return tooLarge(static_cast<qint64>(st.size));
    // Only members over 1 MiB are ratio-checked: 2 MiB packed into 5 KiB gives 2097152 > 200 ×
    // 5120 = 1024000, so it is refused.
    if ((st.valid & ZIP_STAT_SIZE) && (st.valid & ZIP_STAT_COMP_SIZE) && st.size > (1 << 20) &&
        static_cast<qint64>(st.size) > 最大圧縮率 * static_cast<qint64>(st.comp_size)) {
        if (error)
            *error = QStringLiteral(
                         "%1 の %2 は圧縮率が異常に高く（%3 が %4 に展開されます）、"
                         "読み込みません。")
                         .arg(path_, name, fileio::大きさ文(static_cast<qint64>(st.comp_size)),
                              fileio::大きさ文(static_cast<qint64>(st.size)));
        return std::nullopt;
    }
    zip_file_t* f = zip_fopen_index(Z(zip_), index, 0);
    if (!f) {
        if (error)
            *error = QStringLiteral("%1 の %2 を読めません: %3")
                         .arg(path_, name, QString::fromLocal8Bit(zip_strerror(Z(zip_))));
        return std::nullopt;
    }
    // The stated size is not trusted: reading stops past the bound.
    QByteArray out;
    char buf[65536];
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            if (error)
                *error = QStringLiteral("%1 の %2 を読めません: %3")
                             .arg(path_, name, QString::fromLocal8Bit(zip_file_strerror(f)));
            zip_fclose(f);
            return std::nullopt;
        }
        if (got == 0) break;
        out.append(buf, static_cast<qsizetype>(got));
        // Checked after each chunk, so memory passes the bound by at most one 64 KiB chunk even
        // when the stated size lied.
        if (out.size() > 上限) {
            zip_fclose(f);
            return tooLarge(out.size());
        }
    }
    zip_fclose(f);
    return out;
}
