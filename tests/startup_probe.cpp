// Runs the start-up routine in a process of its own, so that a test can
// start two copies: mizorea-startup-probe APP_FOLDER SETTINGS_FOLDER.
// Prints "ready" or the refusal, then waits for its input to close.
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

#include "AppContext.h"
#include "Startup.h"

namespace {
struct 標準出力報告 : 報告先 {
    void 警告(const QString& 題, const QString& 本文) override {
        std::printf("%s|%s\n", qPrintable(題), qPrintable(本文));
        std::fflush(stdout);
    }
};
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    アプリ文脈 c(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    起動ロック lock;
    標準出力報告 報告;
    if (起動処理(c, lock, 報告) != 起動結果::成功) return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
