// The run summary, read from the launcher's texts as they arrive (a survey line comes in two
// texts; pkgping's texts are among the launcher's).
#include "tools/traceview/Summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Has(const std::string& summary, const std::string& part) {
    return summary.find(part) != std::string::npos;
}

const std::vector<std::string> kSurvey = {"Product:Scrivo ",
                                          "Version 4.0.96 installed in C:\\Program Files\\Scrivo\n",
                                          "Product:Acapela Core Files ",
                                          "not installed\n",
                                          "Starting installation process\n",
                                          "About to call FindNextPackage\n"};

std::vector<std::string> With(std::vector<std::string> texts,
                              const std::vector<std::string>& more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}

std::vector<std::string> Package(const char* row, const char* commandLine, bool signalled) {
    std::vector<std::string> texts = {
        std::string("InstallNextPackage> running install for package ") + row + "\n",
        std::string("Command line: ") + commandLine + "\n"};
    if (signalled) {
        texts.push_back("PkgPing running\n");
        texts.push_back("Signal message received\n");
    }
    return texts;
}

TEST(RunSummary, AWholeRunNamesProductsPackagesAndSignals) {
    std::vector<std::string> texts = kSurvey;
    texts = With(texts, Package("3", "\"D:\\Core\\setup.exe\" /s", true));
    texts = With(texts, Package("27", "\"D:\\Locale\\setup.exe\" /s", true));
    texts = With(texts, Package("39", "\"D:\\Voice\\setup.exe\" /s", true));
    texts.push_back("CMainFrame::OnPackageSignal() FindNextPackageToInstall(40) found -1: FALSE\n");
    const std::string summary = SummarizeRun(texts);
    EXPECT_TRUE(Has(summary, "==== Run summary ====\n")) << summary;
    EXPECT_TRUE(Has(summary, "  Scrivo 4.0.96 in C:\\Program Files\\Scrivo\n")) << summary;
    EXPECT_FALSE(Has(summary, "Acapela Core Files")) << summary;
    EXPECT_TRUE(Has(summary, "  row 3: \"D:\\Core\\setup.exe\" /s\n"
                             "    its completion signal came back\n"))
        << summary;
    EXPECT_TRUE(Has(summary, "  row 27: \"D:\\Locale\\setup.exe\" /s\n")) << summary;
    EXPECT_TRUE(Has(summary, "  row 39: \"D:\\Voice\\setup.exe\" /s\n")) << summary;
    EXPECT_FALSE(Has(summary, "no completion signal")) << summary;
    EXPECT_TRUE(Has(summary, "Outcome: every package was installed")) << summary;
}

struct OutcomeCase {
    const char* what;
    std::vector<std::string> texts;
    const char* outcome;
};

class Outcomes : public testing::TestWithParam<OutcomeCase> {};

TEST_P(Outcomes, SayHowTheRunEnded) {
    const std::string summary = SummarizeRun(GetParam().texts);
    EXPECT_TRUE(Has(summary, GetParam().outcome)) << GetParam().what << "\n" << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, Outcomes,
    testing::Values(
        OutcomeCase{"no texts at all", {}, "before any installation started"},
        OutcomeCase{"a setup missing from the medium",
                    {"CheckSourcePaths() missing product (i) 27,bMultiLanguageProduct is FALSE\n"},
                    "  CheckSourcePaths() missing product (i) 27"},
        OutcomeCase{
            "everything current",
            With(kSurvey, {"CMainFrame::FindNextPackageToInstall() No packages to be installed\n"}),
            "nothing needed installing"},
        OutcomeCase{"a package that never signalled",
                    With(With(kSurvey, Package("3", "\"D:\\Core\\setup.exe\"", true)),
                         Package("27", "\"D:\\Locale\\setup.exe\"", false)),
                    "  row 27: \"D:\\Locale\\setup.exe\"\n    no completion signal came back\n"},
        OutcomeCase{"a setup that could not be started",
                    With(With(kSurvey, Package("3", "\"D:\\Core\\setup.exe\"", false)),
                         {"CMainFrame::RunInstall> CreateProcess failed, error 193\n"}),
                    "  CMainFrame::RunInstall> CreateProcess failed, error 193\n"},
        OutcomeCase{"a marker file in an unknown language",
                    {"GetLanguageIDFromDroppedFile> Unknown language: Klingon\n"},
                    "Language: the trace says:\n  GetLanguageIDFromDroppedFile> Unknown "
                    "language: Klingon\n"}));

} // namespace
