// kormath in a browser: the page has loaded the content pack and the save records into the
// in-memory file system before this runs.
#include <memory>

#include "engine/browser/browser.h"
#include "engine/engine.h"
#include "game/shell.h"

int main() {
    // They live for the whole life of the page: the browser's frames keep calling into them.
    static std::unique_ptr<eng::Backend> backend = eng::browser::makeBrowserBackend();
    eng::EngineConfig cfg;
    cfg.assetsDir = eng::browser::kContentDir;
    cfg.saveDir = eng::browser::kSaveDir;
    static eng::Engine engine(cfg, *backend);
    // Only the script driver reads what was played and opened.
    if (!eng::browser::scriptedPage()) engine.setRecording(false);
    static std::unique_ptr<game::Shell> shell = game::boot(engine);
    eng::browser::runBrowserLoop(engine, *backend);
    return 0;
}
