#include "core/report/report_language.h"

#include "core/frame/language_selection.h"
#include "core/report/report_writer.h"
#include "platform/registry.h"

namespace vessilo::report {

int ChooseReportLanguage(const std::string& named, const std::string& editionKey,
                         const std::string& settingsPath) {
    if (const auto language = LanguageForName(named)) return *language;
    const std::string folder =
        ReadRegistryText(RegistryRoot::LocalMachine, "software\\norvantis\\" + editionKey, "path");
    return SelectLanguageNumber(editionKey, folder, settingsPath);
}

}  // namespace vessilo::report
