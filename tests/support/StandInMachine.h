// StandInMachine: a machine for a run in a test (state/Machine.h), kept in memory: an Installer
// that knows the products a test installs and the setups install, processes whose setups install
// their row's product as their command line says, windows, a clock that moves only when told or
// waited on, files, the registry's and shell's actions, and message texts. Each keeps what was
// asked of it, for the test to look at. Platform-free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogTable.h"
#include "state/Machine.h"
#include "state/RunInputs.h"

class StandInClock final : public IClock {
  public:
    std::uint32_t Ticks() override { return m_now; }
    // Waiting moves the clock on to the end of the wait.
    void WaitPaintingOnly(std::uint32_t start, std::uint32_t ms) override {
        if (static_cast<std::int32_t>(start + ms - m_now) > 0)
            m_now = start + ms;
        ++m_nGaps;
    }
    std::uint32_t m_now = 1000;
    int m_nGaps = 0;
};

class StandInInstaller final : public IInstaller {
  public:
    struct Product {
        std::string version; // "4.0.96"
        std::string folder;
        bool bRefusesRemoval = false;
    };

    explicit StandInInstaller(StandInClock& clock) : m_clock(clock) {}

    // A product installed at `version` in `folder`, as the machine has it from the start.
    void Install(int row, const std::string& version, const std::string& folder) {
        m_products[kCatalog[row].pszProductCode] = Product{version, folder, false};
    }
    bool IsInstalled(int row) const { return m_products.count(kCatalog[row].pszProductCode) != 0; }
    std::string VersionOf(int row) const {
        const auto found = m_products.find(kCatalog[row].pszProductCode);
        return found == m_products.end() ? std::string() : found->second.version;
    }

    bool QueryProduct(const char* productCode, const char* componentCode, int,
                      FoundProduct& found) override {
        ++m_nQueries;
        if (m_onQuery)
            m_onQuery();
        const auto error = m_queryErrors.find(productCode);
        found.nQueryError = error != m_queryErrors.end()               ? error->second
                            : m_failingQueries.count(productCode) != 0 ? 1627u
                                                                       : 0u;
        if (found.nQueryError)
            return false;
        const auto product = m_products.find(productCode);
        if (product == m_products.end())
            return false;
        int parts[3] = {0, 0, 0};
        std::sscanf(product->second.version.c_str(), "%d.%d.%d", &parts[0], &parts[1], &parts[2]);
        found.nInstMajor = parts[0];
        found.nInstMinor = parts[1];
        found.nInstBuild = parts[2];
        if (componentCode)
            found.strInstallDir = product->second.folder.c_str();
        return true;
    }
    bool RemoveProduct(const char* productCode, int ui, const char* logPath,
                       unsigned& error) override {
        if (m_onRemove)
            m_onRemove(productCode);
        m_removals.push_back(productCode);
        m_removalUis.push_back(ui);
        m_removalLogs.push_back(logPath ? logPath : "");
        // Every removal is followed by its pause.
        m_clock.m_now += 3000;
        const auto product = m_products.find(productCode);
        if (product != m_products.end() && product->second.bRefusesRemoval) {
            error = 1603;
            return false;
        }
        error = 0;
        if (product != m_products.end())
            m_products.erase(product);
        return true;
    }
    bool IsBusy() override {
        if (m_isBusy)
            return m_isBusy();
        return m_nBusyAsks > 0 && m_nBusyAsks-- > 0;
    }

    std::map<std::string, Product> m_products; // by product code
    std::vector<std::string> m_removals;       // product codes, in order
    std::vector<int> m_removalUis;
    std::vector<std::string> m_removalLogs;
    // The Installer answers busy this many times; or as m_isBusy answers, when it is set.
    int m_nBusyAsks = 0;
    std::function<bool()> m_isBusy;
    int m_nQueries = 0;
    // Runs at each query, before it is answered.
    std::function<void()> m_onQuery;
    // The products the Installer cannot answer for (an error such as 1627, after its retries),
    // by product code, with that error.
    std::map<std::string, unsigned> m_queryErrors;
    // Runs at each removal, before it is done.
    std::function<void(const std::string& productCode)> m_onRemove;
    // Products whose query fails (the Installer cannot be asked), by product code: they answer
    // as m_queryErrors' with ERROR_FUNCTION_FAILED (1627).
    std::set<std::string> m_failingQueries;

  private:
    StandInClock& m_clock;
};

class StandInProcesses final : public IProcesses {
  public:
    struct Started {
        std::string commandLine;
        int row = -1;
        bool bEnded = false;
        unsigned long exitCode = 0;
        bool bReleased = false;
    };
    // What a setup does when it is started: by default its row's product is installed at the
    // medium's version into the folder of its INSTALLDIR, and it ends at once with 0.
    std::function<void(Started&)> m_onStart;
    // Runs each time the run looks whether a process has ended, before it is answered.
    std::function<void()> m_onLook;

    bool Start(const char* commandLine, unsigned& process) override {
        if (m_bStartFails)
            return false;
        Started started;
        started.commandLine = commandLine;
        started.row = RowOfCommandLine(commandLine);
        if (m_onStart)
            m_onStart(started);
        m_started.push_back(started);
        process = static_cast<unsigned>(m_started.size());
        return true;
    }
    bool HasEnded(unsigned process, unsigned long& exitCode) override {
        if (m_onLook)
            m_onLook();
        const Started& started = m_started.at(process - 1);
        exitCode = started.exitCode;
        return started.bEnded;
    }
    void Release(unsigned process) override { m_started.at(process - 1).bReleased = true; }

    // The row whose setup program a command line starts: the first row (or language variant)
    // whose setup path ends its quoted program path.
    static int RowOfCommandLine(const std::string& commandLine) {
        const std::string program = commandLine.substr(1, commandLine.find('"', 1) - 1);
        const auto endsWith = [&program](const char* path) {
            const std::string tail = std::string("\\") + path;
            return program.size() >= tail.size() &&
                   program.compare(program.size() - tail.size(), tail.size(), tail) == 0;
        };
        for (int row = 0; row < NUM_COMPONENTS; ++row) {
            if (endsWith(kCatalog[row].pszSetupPath))
                return row;
            const LangStruct* variants = VariantsOf(row);
            for (int language = 0; variants && language < NUM_LANGUAGES; ++language) {
                if (endsWith(variants[language].pszSetupPath))
                    return row;
            }
        }
        return -1;
    }
    // The folder INSTALLDIR names in a command line, its backslashes no longer doubled; empty
    // without one.
    static std::string InstallDirOf(const std::string& commandLine) {
        const std::string key = "INSTALLDIR=\\\"";
        const size_t at = commandLine.find(key);
        if (at == std::string::npos)
            return std::string();
        const size_t from = at + key.size();
        const std::string doubled = commandLine.substr(from, commandLine.find("\\\"", from) - from);
        std::string folder;
        for (size_t i = 0; i < doubled.size(); ++i) {
            folder += doubled[i];
            if (doubled[i] == '\\' && i + 1 < doubled.size() && doubled[i + 1] == '\\')
                ++i;
        }
        return folder;
    }

    std::vector<Started> m_started;
    bool m_bStartFails = false;
};

class StandInWindows final : public IWindows {
  public:
    // The main product's toolbar is there for this many more looks.
    bool MainProductRuns() override { return m_nToolbarLooks > 0 && m_nToolbarLooks-- > 0; }
    bool EarlierLauncherRuns() override { return m_nEarlierLooks > 0 && m_nEarlierLooks-- > 0; }
    int m_nToolbarLooks = 0;
    int m_nEarlierLooks = 0;
};

class StandInFiles final : public IFiles {
  public:
    bool Exists(const char* path) override { return m_files.count(path) != 0; }
    bool IsFile(const char* path) override { return m_files.count(path) != 0; }
    FileRead ReadStart(const char* path, char* buffer, unsigned size,
                       unsigned& bytesRead) override {
        const auto file = m_files.find(path);
        bytesRead = 0;
        if (file == m_files.end())
            return FileRead::NotOpened;
        bytesRead = static_cast<unsigned>(std::min<size_t>(size, file->second.size()));
        file->second.copy(buffer, bytesRead);
        return FileRead::Read;
    }
    NewFile MakeNew(const char* path, unsigned long& error) override {
        error = 0;
        if (!m_files.emplace(path, std::string()).second) {
            error = 80;
            return NewFile::AlreadyThere;
        }
        return NewFile::Made;
    }
    // Path, as the launcher names it, to contents.
    std::map<std::string, std::string> m_files;
};

class StandInShell final : public IShell {
  public:
    bool UpgradeMarkerExists() override { return m_bMarker; }
    bool SetUpgradeMarker() override {
        m_bMarker = true;
        return true;
    }
    bool DeleteUpgradeMarker() override {
        const bool was = m_bMarker;
        m_bMarker = false;
        return was;
    }
    bool DeleteAcapelaTokenEnum() override {
        m_actions.push_back("token enumerator removed");
        return true;
    }
    bool ScrivoIconExists() override { return m_bScrivoIcon; }
    void DeleteScrivoShortcuts() override { m_actions.push_back("shortcuts removed"); }
    bool RegistryMapIniFile() override {
        m_actions.push_back("keyboard settings mapped");
        return true;
    }
    void DeleteUserSettings() override { m_actions.push_back("user settings removed"); }

    bool m_bMarker = false;
    bool m_bScrivoIcon = false;
    std::vector<std::string> m_actions;
};

// The string table's texts: "<text N>" for entry N, but those a test gives.
class StandInMessages final : public IMessages {
  public:
    CString Load(unsigned id) override {
        const auto text = m_texts.find(id);
        if (text != m_texts.end())
            return text->second.c_str();
        return ("<text " + std::to_string(id) + ">").c_str();
    }
    CString SystemText(unsigned long error) override {
        return ("<system text " + std::to_string(error) + ">").c_str();
    }
    std::map<unsigned, std::string> m_texts;
};

struct StandInMachine {
    StandInMachine() {
        processes.m_onStart = [this](StandInProcesses::Started& setup) {
            if (setup.row < 0)
                return;
            const CatalogEntry& row = kCatalog[setup.row];
            std::string folder = StandInProcesses::InstallDirOf(setup.commandLine);
            if (folder.empty())
                folder = std::string("C:\\Program Files\\") + row.pszName;
            installer.m_products[row.pszProductCode] = StandInInstaller::Product{
                std::to_string(row.nMajor) + "." + std::to_string(row.nMinor) + "." +
                    std::to_string(row.nBuild),
                folder, false};
            setup.bEnded = true;
        };
    }
    StandInMachine(const StandInMachine&) = delete;
    StandInMachine& operator=(const StandInMachine&) = delete;

    RunMachine Parts() {
        return RunMachine{installer, processes, windows, clock, files, shell, messages};
    }

    StandInClock clock;
    StandInInstaller installer{clock};
    StandInProcesses processes;
    StandInWindows windows;
    StandInFiles files;
    StandInShell shell;
    StandInMessages messages;
};
