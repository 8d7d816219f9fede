#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "PupilDataFile.h"

// The list has always been ordered by an exchange sort that also exchanges
// equal numbers:
//
//     for j = high down to low + 1
//         for i = low to j - 1
//             if key(i) >= key(i + 1) then exchange i and i + 1
//
// Teachers know their lists in that order, pupils without a number (key 0)
// and equal numbers included, but it takes n²/2 steps. The same order comes
// from a count of each entry's larger keys.
//
// Each pass carries the first of the largest keys of the unsorted part to
// its end. Take the entries with one key v. Smaller keys never pass them, so
// only the larger keys matter: they cut the v entries into runs R0 (before
// the first larger key), R1 (between the first and the second), … Rs. A pass
// that still has a larger key to place carries the first entry of R0 to the
// end of R0, where the first larger key stops it; that key moves on, so R1
// joins R0, and every later run keeps a larger key before it. Once the s
// larger keys have been placed, every pass carries the first v entry left
// to the end: the v entries come out in reverse. So:
//
//     queue = R0; for t = 1 to s: move the queue's first to its end, then
//     append Rt; the v entries stand in the reverse order of the queue.
//
// The queue is kept as a circle: moving k heads along is an offset, and an
// append is an insertion before the head, whose final place is found at the
// end (the insertions read backwards, each taking the free slot its index
// names).
namespace {

// Counts over slots 0..n-1, with prefix sums and the search for the k-th
// counted slot.
class 累積表 {
  public:
    explicit 累積表(int n, int initial) : tree_(static_cast<size_t>(n) + 1, 0) {
        for (int i = 1; i <= n; ++i) {
            tree_[i] += initial;
            const int up = i + (i & -i);
            if (up <= n) tree_[up] += tree_[i];
        }
        for (top_ = 1; top_ * 2 <= n; top_ *= 2) {
        }
    }
    void add(int slot, int d) {
        for (int i = slot + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[i] += d;
    }
    // Sum over slots 0..slot.
    int upTo(int slot) const {
        int sum = 0;
        for (int i = slot + 1; i > 0; i -= i & -i) sum += tree_[i];
        return sum;
    }
    // The slot where the sum from 0 reaches k (k from 1).
    int kth(int k) const {
        int at = 0;
        for (int step = top_; step > 0; step /= 2) {
            const int next = at + step;
            if (next < static_cast<int>(tree_.size()) && tree_[next] < k) {
                at = next;
                k -= tree_[next];
            }
        }
        return at;
    }

  private:
    std::vector<int> tree_;
    int top_ = 1;
};

// The steps themselves, on positions: a number that is no number (NaN)
// compares false both ways, which the counting below cannot express.
std::vector<int> 交換手順(const std::vector<double>& key) {
    const int n = static_cast<int>(key.size());
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    for (int j = n - 1; j >= 1; --j)
        for (int i = 0; i <= j - 1; ++i)
            if (key[order[i]] >= key[order[i + 1]]) std::swap(order[i], order[i + 1]);
    return order;
}

// The positions of key in the order the exchange sort leaves them.
std::vector<int> 並び順(const std::vector<double>& key) {
    const int n = static_cast<int>(key.size());
    if (std::any_of(key.begin(), key.end(), [](double v) { return std::isnan(v); }))
        return 交換手順(key);

    std::vector<double> values = key;
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const int kinds = static_cast<int>(values.size());
    std::vector<int> rank(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        rank[i] = static_cast<int>(std::lower_bound(values.begin(), values.end(), key[i]) -
                                   values.begin());

    // For each entry, the larger keys before it: the run it belongs to.
    std::vector<int> larger(static_cast<size_t>(n));
    累積表 seen(kinds, 0);
    for (int i = 0; i < n; ++i) {
        larger[i] = i - seen.upTo(rank[i]);
        seen.add(rank[i], 1);
    }
    // The entries of each key in file order, and where each key's block
    // begins in the result.
    std::vector<int> begin(static_cast<size_t>(kinds) + 1, 0);
    for (int i = 0; i < n; ++i) ++begin[rank[i] + 1];
    std::partial_sum(begin.begin(), begin.end(), begin.begin());
    std::vector<int> members(static_cast<size_t>(n));
    {
        std::vector<int> fill(begin.begin(), begin.end() - 1);
        for (int i = 0; i < n; ++i) members[fill[rank[i]]++] = i;
    }

    std::vector<int> order(static_cast<size_t>(n));
    std::vector<int> insertAt;
    std::vector<int> circle;
    for (int r = 0; r < kinds; ++r) {
        const int first = begin[r];
        const int m = begin[r + 1] - first;
        const int* const group = &members[first];
        if (m == 1) {
            order[first] = group[0];
            continue;
        }
        const int64_t passes = n - begin[r + 1];  // the larger keys
        insertAt.assign(static_cast<size_t>(m), 0);
        int64_t head = 0, done = 0;
        for (int i = 0; i < m; ++i) {
            if (i > 0) head = (head + (larger[group[i]] - done)) % i;
            done = larger[group[i]];
            insertAt[i] = static_cast<int>(head);
            ++head;
        }
        head = (head + (passes - done)) % m;

        circle.assign(static_cast<size_t>(m), 0);
        累積表 空き(m, 1);
        for (int i = m - 1; i >= 0; --i) {
            const int slot = 空き.kth(insertAt[i] + 1);
            circle[slot] = group[i];
            空き.add(slot, -1);
        }
        for (int j = 0; j < m; ++j)
            order[first + m - 1 - j] = circle[static_cast<size_t>((head + j) % m)];
    }
    return order;
}

}  // namespace

void 整理番号順ソート(児童リスト& list, int g, int low, int high) {
    // low 0 is the first entry already
    if (high == 0) high = static_cast<int>(list.size()) - 2;
    if (low >= high) return;
    std::vector<double> key;
    key.reserve(static_cast<size_t>(high - low + 1));
    for (int i = low; i <= high; ++i) key.push_back(list[i].整理番号値[g]);
    const std::vector<int> order = 並び順(key);
    // Each entry moves once, along the cycles of the permutation.
    std::vector<bool> placed(order.size(), false);
    for (size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == static_cast<int>(start)) continue;
        PupilListEntry first = std::move(list[low + start]);
        size_t at = start;
        while (static_cast<size_t>(order[at]) != start) {
            list[low + at] = std::move(list[low + order[at]]);
            placed[at] = true;
            at = static_cast<size_t>(order[at]);
        }
        list[low + at] = std::move(first);
        placed[at] = true;
    }
}
