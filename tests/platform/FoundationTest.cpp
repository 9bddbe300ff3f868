#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <memory>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Memory.h"
#include "platform/foundation/UserDefaults.h"

using namespace platform;

TEST(VirtualClock, RunsDueCallbacksInOrderAndMovesNow) {
    VirtualClock clock;
    Clock::install(&clock);
    const QDateTime start = clock.now();
    QStringList order;
    after(2000, nullptr, [&] { order << "b@" + QString::number(start.msecsTo(clock.now())); });
    after(1000, nullptr, [&] {
        order << "a";
        after(500, nullptr, [&] { order << "c@" + QString::number(start.msecsTo(clock.now())); });
    });
    clock.advance(999);
    EXPECT_TRUE(order.isEmpty());
    clock.advance(2000);
    EXPECT_EQ(order, (QStringList{"a", "c@1500", "b@2000"}));
    EXPECT_EQ(start.msecsTo(clock.now()), 2999);
    Clock::install(nullptr);
}

TEST(VirtualClock, TimerRepeatsStopsAndDiesWithItsOwner) {
    VirtualClock clock;
    Clock::install(&clock);
    int fired = 0;
    auto* timer = new Timer();
    QObject::connect(timer, &Timer::fired, [&] {
        if (++fired == 3) timer->stop();
    });
    timer->start(1000);
    clock.advance(10000);
    EXPECT_EQ(fired, 3);

    auto* owner = new QObject();
    bool ran = false;
    after(100, owner, [&] { ran = true; });
    delete owner;
    clock.advance(200);
    EXPECT_FALSE(ran);
    delete timer;
    Clock::install(nullptr);
}

TEST(UserDefaults, StoresRemovesAndKeepsTheFileOwnerOnly) {
    auto& d = UserDefaults::standard();
    d.setValue("SESSION_ID", "abc");
    d.synchronize();
    EXPECT_EQ(d.string("SESSION_ID"), "abc");
    EXPECT_EQ(QFileInfo(d.filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    d.setValue("SESSION_ID", QString());
    EXPECT_FALSE(d.contains("SESSION_ID"));
    EXPECT_TRUE(d.string("SESSION_ID").isNull());
    UserDefaults::resetStandard();
}

// Setting what a key already holds, or removing a key that is not there, leaves the file as it
// is: nothing is written to the disk for it.
TEST(UserDefaults, AnUnchangedValueIsNotWrittenAgain) {
    auto& d = UserDefaults::standard();
    d.setValue("SESSION_ID", "abc");
    d.synchronize();
    ASSERT_TRUE(QFile::remove(d.filePath()));
    d.setValue("SESSION_ID", "abc");
    d.remove("NOT_THERE");
    d.synchronize();
    EXPECT_FALSE(QFile::exists(d.filePath()));
    d.setValue("SESSION_ID", "def");
    d.synchronize();
    EXPECT_TRUE(QFile::exists(d.filePath()));
    UserDefaults::resetStandard();
}

// A change reaches the file by itself, written by another thread while the one that made it
// goes on (here without running its event loop), the changes in the order made.
TEST(UserDefaults, ChangesReachTheFileByThemselvesInTheirOrder) {
    auto& d = UserDefaults::standard();
    d.setValue("LAST_VALID_PHONENUMBER", "13800000001");
    d.setValue("SESSION_ID", "abc");
    d.setValue("SESSION_ID", "def");
    d.remove("LAST_VALID_PHONENUMBER");
    QByteArray written;
    for (int i = 0; i < 1000 && !written.contains("SESSION_ID=def"); ++i) {
        QThread::msleep(10);
        QFile file(d.filePath());
        if (file.open(QIODevice::ReadOnly)) written = file.readAll();
    }
    EXPECT_TRUE(written.contains("SESSION_ID=def"));
    EXPECT_FALSE(written.contains("LAST_VALID_PHONENUMBER"));
    const QString path = d.filePath();
    UserDefaults::resetStandard();
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(UserDefaults::standard().string("SESSION_ID"), "def");
    UserDefaults::resetStandard();
}

TEST(Log, MasksSecrets) {
    EXPECT_EQ(masked("abcdef1234"), "ab******34");
    EXPECT_EQ(masked("abc"), "***");
    EXPECT_EQ(masked(QString()), "(null)");
}

TEST(Error, LocalizedDescriptionIsTheDomainOrTheURLSentence) {
    EXPECT_EQ(Error("网络访问异常", 1).localizedDescription(), "网络访问异常");
    EXPECT_EQ(Error(kURLErrorDomain, URLError::NotConnectedToInternet).localizedDescription(),
              "似乎已断开与互联网的连接。");
}

// In a child process, so that this one keeps its state: a process that keeps its memory private is
// undumpable and has no core size left, even where core dumps were allowed.
TEST(Memory, KeepPrivateClosesCoreDumpsAndTracing) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit allowed{};
        getrlimit(RLIMIT_CORE, &allowed);
        allowed.rlim_cur = allowed.rlim_max;
        setrlimit(RLIMIT_CORE, &allowed);
        if (allowed.rlim_max == 0 || prctl(PR_GET_DUMPABLE) != 1) _exit(2);  // nothing to show
        if (!memory::keepPrivate()) _exit(3);
        rlimit now{};
        getrlimit(RLIMIT_CORE, &now);
        _exit(prctl(PR_GET_DUMPABLE) == 0 && now.rlim_cur == 0 && now.rlim_max == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// An error whose domain is empty or absent still reads as what happened, never as nothing.
TEST(Error, WithoutADomainItReadsAsWhatHappened) {
    const struct {
        const char* name;
        Error error;
        QString shown;
    } cases[] = {
        {"an HTTP status", Error("", -5, {{kFailingResponseStatusKey, 502}}),
         "服务器出错了（502）"},
        {"nothing but a code", Error(QString(), 0), "发生了未知错误。"},
        {"the empty text", Error("", -5), "发生了未知错误。"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.localizedDescription(), c.shown) << c.name;
}

// Qt Gui splits a large fill over its global thread pool and the painting thread waits for every
// part: background work that filled that pool would hold a frame until it ended.
TEST(Dispatch, BackgroundWorkHoldsNoFrame) {
    // Shared with the workers, which may still be leaving acquire() when the test ends.
    struct Gates {
        QSemaphore started, hold;
    };
    const auto gates = std::make_shared<Gates>();
    const int workers = QThread::idealThreadCount();
    for (int i = 0; i < workers; ++i)
        dispatch::background([gates] {
            gates->started.release();
            gates->hold.acquire();
        });
    ASSERT_TRUE(gates->started.tryAcquire(workers, 5000));
    QSemaphore painted;
    std::atomic<bool> letGo{false};
    std::thread watchdog([&] {
        if (!painted.tryAcquire(1, 5000)) letGo = true;
        gates->hold.release(workers);
    });

    QImage frame(375, 667, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath screenful;
    screenful.addEllipse(QRectF(0, 0, 375, 667));
    painter.fillPath(screenful, QColor(3, 169, 244, 200));
    painter.end();
    const bool paintedWhileHeld = !letGo;
    painted.release();
    watchdog.join();

    EXPECT_TRUE(paintedWhileHeld);
    EXPECT_NE(frame.pixel(187, 333), qRgb(255, 255, 255));  // the fill was made
}

// Serial work runs one piece at a time, in the order given, on one thread (what a piece frees is
// kept for that thread alone), while the workers stay free for other work.
TEST(Dispatch, SerialWorkRunsOneAtATimeInOrderOnOneThread) {
    struct Record {
        std::mutex lock;
        std::vector<int> order;
        std::set<std::thread::id> threads;
        std::atomic<int> running{0};
        std::atomic<bool> overlapped{false};
        QSemaphore done;
    };
    const auto record = std::make_shared<Record>();
    constexpr int kPieces = 12;
    for (int i = 0; i < kPieces; ++i)
        dispatch::serial([record, i] {
            if (record->running.fetch_add(1) > 0) record->overlapped = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            {
                const std::lock_guard<std::mutex> held(record->lock);
                record->order.push_back(i);
                record->threads.insert(std::this_thread::get_id());
            }
            record->running.fetch_sub(1);
            record->done.release();
        });
    QSemaphore other;
    dispatch::background([&other] { other.release(); });
    EXPECT_TRUE(other.tryAcquire(1, 5000)) << "a worker runs meanwhile";
    ASSERT_TRUE(record->done.tryAcquire(kPieces, 5000));
    EXPECT_FALSE(record->overlapped);
    std::vector<int> expected(kPieces);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(record->order, expected);
    EXPECT_EQ(record->threads.size(), 1u);
    EXPECT_NE(*record->threads.begin(), std::this_thread::get_id());
}

namespace {
// Holds both picture threads and the serial one, queues more, ends the picture work, and exits
// with 0 when the call came back at once with the queued work dropped and nothing handed over.
[[noreturn]] void endWhilePicturesDecode() {
    QSemaphore never, running;
    const auto hold = [&never, &running] {
        running.release();
        never.acquire();
    };
    dispatch::decoding(hold);
    dispatch::decoding(hold);
    dispatch::serial(hold);
    running.acquire(3);
    auto queued = std::make_shared<int>(0);
    const std::weak_ptr<int> left = queued;
    dispatch::decoding([queued] {});
    dispatch::serial([queued] {});
    queued.reset();
    dispatch::endPictureWork();  // returns with the three still running
    const bool dropped = left.expired();
    std::atomic<bool> handed{false};
    dispatch::main([&handed] { handed = true; });
    dispatch::decoding([&handed] { handed = true; });
    QCoreApplication::processEvents();
    std::_Exit(dropped && !handed ? 0 : 1);
}
}  // namespace

// The application object's end while pictures decode (a closed window, a SIGTERM): the work
// queued on the picture threads is dropped at once, the decodings that run are not waited for
// (one cannot be stopped once Qt's reader has it), and nothing more reaches the main thread. In a
// process of its own, which ends with the threads still held.
TEST(DispatchDeathTest, TheEndDropsQueuedPictureWorkAndWaitsForNoneThatRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(endWhilePicturesDecode(), ::testing::ExitedWithCode(0), "");
}
