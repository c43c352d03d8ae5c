// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/LauncherPanelFactory.h"

#include "LauncherViews/LauncherSearch.h"
#include "Shell/Panel/PanelWindow.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QUrl>
#include <QVariantMap>

#include <utility>

namespace Orv {

LauncherPanelFactory::LauncherPanelFactory(Screens& screens, WindowSystem& windows,
                                           std::shared_ptr<const DesktopIcons> icons)
    : m_screens(screens)
    , m_windows(windows)
    , m_icons(std::move(icons)) {}

std::unique_ptr<PanelSurface>
LauncherPanelFactory::makePanel(SearchModel& model, const ContributionRegistry& contributions,
                                QSizeF size, const EngineSetup& prepareEngine) const {
    // The launcher's root view over the model's face for QML, which the
    // window owns and destroys before the model.
    auto* search = new LauncherSearch(model, contributions);
    const QVariantMap properties{{QStringLiteral("search"), QVariant::fromValue<QObject*>(search)},
                                 {QStringLiteral("testPanelSize"), QVariant(size)}};
    auto window = std::make_unique<PanelWindow>(
        size, m_screens, m_windows,
        QUrl(QStringLiteral("qrc:/qt/qml/Orv/LauncherViews/ContentView.qml")), properties,
        [icons = m_icons, prepareEngine](QQmlEngine& engine) {
            ViewKitServices::install(engine, icons);
            if (prepareEngine)
                prepareEngine(engine);
        });
    search->setParent(window.get());
    // The Controls inside (text fields, scroll bars) take their palette from
    // the window: light or dark with the launcher's.
    LauncherPalette::of(*window->engine())->styleWindow(window.get());
    return window;
}

} // namespace Orv
