// A save store kept in a file for the progression rules' tests: the analytics and the missions' reports
// are recorded, and kill() reopens the file as a game killed at that moment would find it at its next
// launch (only what was saved).
#pragma once

#include "progression/mission.h"

#include "foundation/save_data.h"

#include "engine/core/slot.h"
#include "engine/prefs/prefs.h"
#include "engine/services/analytics.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

class FileStoreTest : public ::testing::Test {
protected:
    struct ReportRecorder : MissionReportObserver {
        std::vector<std::pair<MissionType, float>> reports;
        void Reported(MissionType t, float a) override { reports.emplace_back(t, a); }
    };

    TempFolder folder;
    engine::RecordingAnalytics* analytics = nullptr;
    ReportRecorder m_recorder;
    engine::SlotInstall<MissionReportObserver> m_reports;
    // What the missions were told, in order.
    std::vector<std::pair<MissionType, float>>& reports = m_recorder.reports;

    void SetUp() override {
        kill();
        Mission::ResetStatics();
        m_reports.take(&m_recorder);
        auto rec = std::make_unique<engine::RecordingAnalytics>();
        analytics = rec.get();
        engine::Analytics::setBackend(std::move(rec));
    }
    void TearDown() override {
        m_reports.release();
        engine::Analytics::setBackend(nullptr);
        Mission::ResetStatics();
        SaveData::ResetCaches();
        engine::Prefs::useMemory();
    }
    void kill() {
        engine::Prefs::useMemory();
        engine::Prefs::openSqlite(folder.file("prefs.db"));
        SaveData::ResetCaches();
    }
};
