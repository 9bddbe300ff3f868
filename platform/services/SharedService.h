#pragma once

#include <atomic>
#include <memory>

namespace platform {

// The shared instance of an outside service, as every service class offers it:
//   class WeChat : public SharedService<WeChat> { ... static std::unique_ptr<WeChat> makeLocal();
//   };
// shared() is the instance set by setShared(), else the local one, made once on first use by
// Service::makeLocal() (a service whose local instance lives elsewhere declares its own
// `static Service& local()`). setShared() replaces it (tests); nullptr restores the local one.
// The caller of setShared() keeps ownership.
template <typename Service>
class SharedService {
public:
    static Service& shared() {
        if (Service* p = replacement().load()) return *p;
        return Service::local();
    }
    static void setShared(Service* service) { replacement().store(service); }

protected:
    static Service& local() {
        static const std::unique_ptr<Service> made = Service::makeLocal();
        return *made;
    }

private:
    static std::atomic<Service*>& replacement() {
        static std::atomic<Service*> set{nullptr};
        return set;
    }
};

}  // namespace platform
