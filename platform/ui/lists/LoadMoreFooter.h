#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace platform {

class ScrollView;
class Timer;

// The load-more footer: it sits right below the content of its scroll view and starts loading
// (runs its action) when the user scrolls to the end of the list or taps it. States: idle
// ("点击或上拉加载更多"), loading ("正在加载更多的数据...", with a spinner) and all loaded
// ("已经全部加载完毕", which neither a scroll nor a tap leaves).
class LoadMoreFooter : public QWidget {
    Q_OBJECT
public:
    enum State { Idle = 1, Refreshing = 3, NoMoreData = 5 };
    Q_ENUM(State)

    static inline const QString kIdleText = QStringLiteral("点击或上拉加载更多");
    static inline const QString kRefreshingText = QStringLiteral("正在加载更多的数据...");
    static inline const QString kNoMoreDataText = QStringLiteral("已经全部加载完毕");

    explicit LoadMoreFooter(std::function<void()> action = {}, QWidget* parent = nullptr);
    ~LoadMoreFooter() override;

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    State state() const { return state_; }
    bool isRefreshing() const { return state_ == Refreshing; }
    QString text() const;
    QLabel* stateLabel() const { return label_; }

    // Starts loading: shows the loading state and runs the action on the next turn.
    void beginRefreshing();
    void endRefreshing();
    void endRefreshingWithNoMoreData();
    // Leaves the all-loaded state (the list can load again).
    void resetNoMoreData();

    // Loads when the end of the list comes into view (on by default).
    void setAutomaticallyRefresh(bool on) { automatic_ = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ScrollView;
    void attach(ScrollView* scrollView);
    void detach();
    void tapped();
    void setState(State state);
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();

    std::function<void()> action_;
    State state_ = Idle;
    ScrollView* scrollView_ = nullptr;
    QLabel* label_ = nullptr;
    Timer* spin_ = nullptr;
    int spinStep_ = 0;
    bool automatic_ = true;
};

}  // namespace platform
