/*
 * Maps step ids to the texts of the failure alert by a linear search through one table. The row
 * with id -1 is the only thing that ends the search, so it must stay last and no step may use that
 * id. The rows need not follow id order: 25 and 26 stand after 30.
 */
#include "device/transactions/CommStep.h"

const CommStepName commStepNames[] = {
    { 0, "begin communications" },
    { 1, "complete communications" },
    { 3, "query_device_version" },
    { 4, "query_sys_info" },
    { 5, "cabir_export" },
    { 6, "cabir_import_init" },
    { 7, "cabir_import_check" },
    { 8, "ir_capture_gui" },
    { 9, "ir_capture_set_mode_and_method" },
    { 10, "ir_capture_set_name" },
    { 11, "ir_capture_set_cab_slot" },
    { 12, "ir_capture_test" },
    { 13, "perform_ir_capture" },
    { 14, "query_ir_capture" },
    { 15, "ir_capture_dump_raw" },
    { 16, "ir_capture_dump_cab" },
    { 17, "ir_capture_save_to_user_cab_slot" },
    { 18, "ir_capture_save_to_disk" },
    { 19, "tavrin_disconnect" },
    { 20, "mute" },
    { 21, "get_all_cab_names" },
    { 22, "get_scratchpad_cab_name" },
    { 23, "preset_query_states" },
    { 24, "preset_query_grid" },
    { 27, "preset_query_name" },
    { 28, "get_current_patch_num" },
    { 29, "set_params" },
    { 30, "config_display_offset" },
    { 25, "cab1_query_params" },
    { 26, "cab2_query_params" },
    { 31, "set_v3_params" },
    { 32, "get_v3_user_cabinets" },
    { 33, "get_v3_patch_data" },
    { -1, "" },
};

juce::String getCommStepText (int step)
{
    for (const auto* row = commStepNames; row->id != -1; ++row)
        if (row->id == step)
            return row->text;
    return {};
}

// Step 5 gives "cabir_export"; step 2 has no row and gives "2 <no user-readable text>".
juce::String describeCommStep (int step)
{
    const auto text = getCommStepText (step);
    return text.isNotEmpty() ? text : juce::String (step) + " <no user-readable text>";
}
