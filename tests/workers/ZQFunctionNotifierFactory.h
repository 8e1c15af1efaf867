#pragma once
// A command-notifier factory made of a function, for tests that install one
// for the length of a fixture or a case.

#include "workers/ZQCommandNotifier.h"

#include <functional>
#include <memory>
#include <utility>

class ZQFunctionNotifierFactory final : public ZQCommandNotifierFactory {
public:
    using Make = std::function<std::unique_ptr<ZQCommandNotifier>()>;

    explicit ZQFunctionNotifierFactory(Make make) : m_make(std::move(make)) {}
    std::unique_ptr<ZQCommandNotifier> Create() override { return m_make(); }

private:
    Make m_make;
};
