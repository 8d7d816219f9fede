#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "DataLine.h"
#include "FuzzBodies.h"
#include "TestUtil.h"

namespace {

void runAll(void (*body)(const uint8_t*, size_t), const QByteArray& input) {
    body(reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()));
}

}  // namespace

// Every input a fuzzer ever broke the program with, and every fixture, still
// passes through every fuzz body (in the sanitizer build too).
TEST(FuzzRegressions, SavedInputsAndFixturesPassEveryBody) {
    std::vector<QByteArray> common;
    QDirIterator fixtures(QStringLiteral(MIZOREA_FIXTURES), QDir::Files,
                          QDirIterator::Subdirectories);
    while (fixtures.hasNext()) common.push_back(readBytes(fixtures.next()));
    int saved = 0;
    for (const auto& target : fuzz::全対象) {
        std::vector<QByteArray> inputs = common;
        QDir own(QStringLiteral(MIZOREA_FUZZ_REGRESSIONS) + u'/' +
                 QString::fromLatin1(target.名前));
        for (const QString& name : own.entryList(QDir::Files)) {
            inputs.push_back(readBytes(own.filePath(name)));
            ++saved;
        }
        for (const QByteArray& input : inputs) runAll(target.本体, input);
    }
    SUCCEED() << saved << " saved inputs";
}
