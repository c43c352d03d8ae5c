#include "Core/CommandRegistry.h"

#include "Core/Log.h"

#include <algorithm>

namespace Orv {

namespace {

// QString orders by UTF-16 unit, which puts characters beyond U+FFFF (stored
// as surrogates, 0xD800-0xDFFF) before U+E000-U+FFFF. Ranking surrogates above
// those units at the first difference gives code-point order.
char16_t codePointRank(QChar unit) {
    const char16_t value = unit.unicode();
    if (value < 0xD800)
        return value;
    return value >= 0xE000 ? value - 0x800 : value + 0x2000;
}

bool precedesByCodePoint(QStringView a, QStringView b) {
    const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (right == b.end())
        return false;
    return left == a.end() || codePointRank(*left) < codePointRank(*right);
}

} // namespace

void CommandRegistry::registerCommand(std::shared_ptr<Command> command) {
    if (!command)
        return;
    const CommandID id = command->id();
    m_commands.insert(id, std::move(command));
}

std::shared_ptr<Command> CommandRegistry::command(const CommandID& id) const {
    return m_commands.value(id);
}

QCoro::Task<> CommandRegistry::perform(CommandInvocation invocation) {
    // Held here so a command replaced while it runs stays alive until it ends.
    const std::shared_ptr<Command> command = this->command(invocation.id);
    if (!command) {
        Log::write(u"orv: no command registered for " + invocation.id.value);
        co_return;
    }
    co_await command->perform(std::move(invocation.argument));
}

QList<std::shared_ptr<Command>> CommandRegistry::listedCommands() const {
    QList<std::shared_ptr<Command>> listed;
    for (const auto& command : m_commands) {
        if (command->showsInCommandList())
            listed.append(command);
    }
    std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
        return precedesByCodePoint(a->id().value, b->id().value);
    });
    return listed;
}

} // namespace Orv
