#pragma once

#include <QWidget>
#include <functional>

namespace platform {

class ScrollView;

// The pull-down refresh header base. It sits above the content of its scroll view, follows the
// pull (idle -> pulling once the pull passes the header's height -> refreshing when released
// there, or at once through beginRefreshing) and runs its action when refreshing starts. While
// refreshing, the scroll view's top inset grows by the header's height so the header stays in
// view. The base draws nothing: subclasses give the look in prepare() and setState().
class RefreshHeader : public QWidget {
    Q_OBJECT
public:
    enum State { Idle = 1, Pulling = 2, Refreshing = 3, WillRefresh = 4, NoMoreData = 5 };
    Q_ENUM(State)

    explicit RefreshHeader(QWidget* parent = nullptr);
    ~RefreshHeader() override;

    // Makes a header of class T with its action, prepared (the usual way to make one).
    template <typename T = RefreshHeader>
    static T* create(std::function<void()> action) {
        auto* header = new T();
        header->setRefreshingAction(std::move(action));
        header->ensurePrepared();
        return header;
    }

    void setRefreshingAction(std::function<void()> action) { action_ = std::move(action); }
    State state() const { return state_; }
    // Subclasses override to change their look; they must call the base first.
    virtual void setState(State state);
    bool isRefreshing() const { return state_ == Refreshing || state_ == WillRefresh; }
    // Shows the refreshing state and runs the action (on the next turn of the event loop).
    void beginRefreshing();
    // Returns to idle and gives the space back; subclasses may take it over (and call the base
    // later).
    virtual void endRefreshing();
    // How far the content is pulled, as a share of the header's height.
    qreal pullingPercent() const { return pullingPercent_; }
    ScrollView* scrollView() const { return scrollView_; }

    // Runs prepare() once.
    void ensurePrepared();

protected:
    // Builds the look; the base sets the height (54 points). Runs once, before the header is used.
    virtual void prepare();

private:
    friend class ScrollView;
    void attach(ScrollView* scrollView);
    void detach();
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();
    void applyInset(bool on);

    std::function<void()> action_;
    State state_ = Idle;
    ScrollView* scrollView_ = nullptr;
    bool prepared_ = false;
    qreal insetAdded_ = 0;
    qreal pullingPercent_ = 0;
};

}  // namespace platform
