// The album command run in-process on a database in a folder of its own,
// which is removed afterwards.
#pragma once

#include "tests/support/cli_in_process.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <utility>

class AlbumCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A name no other test holds: creating the folder fails when it exists.
        std::random_device entropy;
        do {
            Folder_ = std::filesystem::temp_directory_path() /
                      ("sammelbilder-album-" + std::to_string(entropy()) + "-" + std::to_string(entropy()));
        } while (!std::filesystem::create_directory(Folder_));
    }

    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(Folder_, ignored);
    }

    std::string Db(const std::string& name = "sammlung.db") const { return (Folder_ / name).string(); }
    std::string File(const std::string& name) const { return (Folder_ / name).string(); }

    // `sammelbilder-cli album --db DB ARGS...`, with `input` as standard input.
    TOutcome Album(Args args, const std::string& input = {}, const std::string& db = {}) const
    {
        args.insert(args.begin(), {"album", "--db", db.empty() ? Db() : db});
        return RunCliWithInput(std::move(args), input);
    }

    // The same in JSON, which must succeed.
    nlohmann::ordered_json Json(Args args, const std::string& input = {}) const
    {
        args.insert(args.end(), {"--format", "json"});
        const TOutcome outcome = Album(std::move(args), input);
        EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        return nlohmann::ordered_json::parse(outcome.Out.empty() ? "null" : outcome.Out);
    }

    // Succeeds, or fails the test with its message.
    std::string Ok(Args args, const std::string& input = {}) const
    {
        const TOutcome outcome = Album(std::move(args), input);
        EXPECT_EQ(outcome.Status, ExitSuccess) << outcome.Err;
        return outcome.Out;
    }

private:
    std::filesystem::path Folder_;
};
