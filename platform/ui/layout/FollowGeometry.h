#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>

class QWidget;

namespace platform {

// The one way a widget keeps a geometry that depends on other widgets: `place` runs now and
// again whenever one of `watched` is resized, moved or shown, for as long as `owner` and every
// watched widget live. No screen writes an event filter for this.
//
//     platform::followGeometry({row}, this, [field, row] { field->setGeometry(row->rect()); });
void followGeometry(std::initializer_list<QWidget*> watched, const QObject* owner,
                    std::function<void()> place);

}  // namespace platform
