#pragma once

#include <iconv.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <csignal>
#include <ostream>
#include <vector>

#include "報告.h"

// Shows texts as text in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << b.size() << " bytes: " << b.left(160).toStdString();
}

// The shared test data; its files are read-only, so a test copies what it
// changes into a temporary folder.
inline QString fixture(const QString& name) {
    return QStringLiteral(MIZOREA_FIXTURES) + u'/' + name;
}

#ifdef MIZOREA_TEST_DATA
// The project's own small files under tests/fixtures, read-only as well.
inline QString testData(const QString& name) {
    return QStringLiteral(MIZOREA_TEST_DATA) + u'/' + name;
}
#endif

inline QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// Copies a fixture into the folder and returns the copy's path (writable).
inline QString copyFixture(const QTemporaryDir& dir, const QString& name,
                           const QString& as = QString()) {
    const QString target = dir.filePath(as.isEmpty() ? QFileInfo(name).fileName() : as);
    writeBytes(target, readBytes(fixture(name)));
    return target;
}

// Code page 932 bytes converted to another encoding ("EUC-JP", "UTF-16"), as
// another program would have saved the file; empty when they do not convert.
inline QByteArray recode(const QByteArray& cp932Bytes, const char* to) {
    iconv_t cd = ::iconv_open(to, "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray in = cp932Bytes, out(in.size() * 4 + 8, '\0');
    char* inp = in.data();
    char* outp = out.data();
    size_t inLeft = size_t(in.size()), outLeft = size_t(out.size());
    const bool ok = ::iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1);
    ::iconv_close(cd);
    if (!ok) return {};
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// The lines of a file with their CR LF removed.
inline std::vector<QByteArray> crlfLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    for (const QByteArray& l : bytes.split('\n'))
        if (!l.isEmpty()) lines.push_back(l.endsWith('\r') ? l.chopped(1) : l);
    return lines;
}

// Records every report instead of showing it.
struct 記録報告 : 報告先 {
    struct 件 {
        QString 題, 本文;
    };
    std::vector<件> 件数;
    void 警告(const QString& 題, const QString& 本文) override { 件数.push_back({題, 本文}); }
};

// While it lives, no file of the process grows past the limit: a write
// beyond it fails with EFBIG, as on a full disk, instead of killing the
// process.
struct ファイル上限 {
    rlimit old{};
    void (*oldHandler)(int);
    explicit ファイル上限(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, old.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ファイル上限() {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    ファイル上限(const ファイル上限&) = delete;
    ファイル上限& operator=(const ファイル上限&) = delete;
};
