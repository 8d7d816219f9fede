#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "PupilDataFile.h"
#include "TestUtil.h"

namespace {

// The order the list has always had: the exchange sort, step for step, with
// the bounds read as 整理番号順ソート reads them.
std::vector<int> exchangeOrder(const std::vector<double>& keys, int low, int high) {
    std::vector<int> order(keys.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (high == 0) high = static_cast<int>(keys.size()) - 1;
    for (int j = high; j >= low + 1; --j)
        for (int i = low; i <= j - 1; ++i)
            if (keys[order[i]] >= keys[order[i + 1]]) std::swap(order[i], order[i + 1]);
    return order;
}

// The positions of the entries after 整理番号順ソート, the list's closing
// empty entry checked to stay where it is.
std::vector<int> sortedOrder(const std::vector<double>& keys, int g, int low, int high) {
    児童リスト list(keys.size() + 1);
    for (size_t i = 0; i < keys.size(); ++i) {
        list[i].整理番号値[g] = keys[i];
        list[i].児童キー = QString::number(i);
    }
    整理番号順ソート(list, g, low, high);
    EXPECT_TRUE(list.back().児童キー.isEmpty());
    std::vector<int> order;
    for (size_t i = 0; i < keys.size(); ++i) order.push_back(list[i].児童キー.toInt());
    return order;
}

std::string describe(const std::vector<double>& keys, int low, int high) {
    std::string s = "low " + std::to_string(low) + " high " + std::to_string(high) + " keys";
    for (double k : keys) s += ' ' + QString::number(k).toStdString();
    return s;
}

}  // namespace

// Ties are where an order could go wrong: few values, many equal keys, pupils
// without a number among them, and bounds that sort only a part.
TEST(ListOrder, SameAsTheExchangeSortOnRandomListsWithTies) {
    const std::vector<std::vector<double>> valueSets = {
        {0},
        {0, 1},
        {0, 1, 2, 3},
        {3, 7},
        {0, 0, 1},
        {-2, 0, 1.5, 7},
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
        {-0.0, 0.0, 1},
        {1e15, -1e15, 0, 2},
    };
    std::mt19937 random(461);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int n = 0; n <= 200; ++n) {
        for (int rep = 0; rep < 24; ++rep) {
            const auto& values = valueSets[pick(static_cast<int>(valueSets.size()))];
            std::vector<double> keys(static_cast<size_t>(n));
            for (double& k : keys) k = values[pick(static_cast<int>(values.size()))];
            int low = 0, high = 0;
            if (n > 0 && rep % 3 == 1) {
                low = pick(n);
                high = pick(n);  // low at or past high sorts nothing
            } else if (n > 0 && rep % 3 == 2) {
                low = pick(n);  // up to the last real entry
            }
            const int g = pick(学年数);
            ASSERT_EQ(sortedOrder(keys, g, low, high), exchangeOrder(keys, low, high))
                << describe(keys, low, high);
        }
    }
    // Whole schools: long lists of numbers 1 to 35 with gaps.
    for (int n : {1000, 2500}) {
        std::vector<double> keys(static_cast<size_t>(n));
        for (double& k : keys) k = pick(20) == 0 ? 0 : pick(35) + 1;
        ASSERT_EQ(sortedOrder(keys, 3, 0, 0), exchangeOrder(keys, 0, 0)) << n << " pupils";
    }
}

// A number that is no number compares false both ways; such an entry must
// not throw the others out of the exchange sort's order.
TEST(ListOrder, KeysThatAreNoNumberKeepTheExchangeSortOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> lists = {
        {nan, 1, 0, 1}, {2, nan, 2, 0, nan}, {0, 0, nan}, {nan, nan}, {3, 1, nan, 1, 0, 3}};
    for (const auto& keys : lists)
        EXPECT_EQ(sortedOrder(keys, 0, 0, 0), exchangeOrder(keys, 0, 0)) << describe(keys, 0, 0);
}

// The fixtures' lists for every grade, numbers from real classes.
TEST(ListOrder, FixtureListsInTheExchangeSortOrder) {
    for (const char* name : {"class-35.csv", "edge/hand-edited.csv", "edge/duplicate-keys.csv",
                             "edge/old-layout.csv", "edge/invalid-bytes.csv"}) {
        報告なし quiet;
        const auto list = PupilDataFile(fixture(name), quiet).児童リスト読込み();
        ASSERT_TRUE(list) << name;
        for (int g = 0; g < 学年数; ++g) {
            std::vector<double> keys;
            for (size_t i = 0; i + 1 < list->size(); ++i) keys.push_back((*list)[i].整理番号値[g]);
            EXPECT_EQ(sortedOrder(keys, g, 0, 0), exchangeOrder(keys, 0, 0))
                << name << " grade " << g + 1;
        }
    }
}
