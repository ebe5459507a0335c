// Resource and control ids of the main form, the about box and the frame.
#pragma once

// Gives the view and its front ends one set of numbers for naming controls. The view passes them
// to FormServices to read, set or repaint a control, and the command table matches button ids
// against them. The control ids must stay distinct, because the command lookup stops at the first
// match.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN_FORM = 101;
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_DOCUMENT_ICON = 129;

inline constexpr int IDC_INFILE1 = 1000;
inline constexpr int IDC_CHOOSE_INFILE1 = 1001;
inline constexpr int IDC_INFILE2 = 1002;
inline constexpr int IDC_CHOOSE_INFILE2 = 1003;
inline constexpr int IDC_OUTFILE = 1004;
inline constexpr int IDC_CHOOSE_OUTFILE = 1005;
inline constexpr int IDC_LOGFILE = 1006;
inline constexpr int IDC_CHOOSE_LOGFILE = 1007;
inline constexpr int IDC_KEEP_LARGER_P = 1008;
inline constexpr int IDC_KEEP_SMALLER_P = 1009;
inline constexpr int IDC_ACTIVITY = 1010;
inline constexpr int IDC_INTERSECT = 1011;
inline constexpr int IDC_EXIT = 1012;
inline constexpr int IDC_SPLIT_INFILE = 1013;
inline constexpr int IDC_CHOOSE_SPLIT_INFILE = 1014;
inline constexpr int IDC_UNION = 1015;
inline constexpr int IDC_NOT_INTERSECT = 1016;
inline constexpr int IDC_SPLIT_OUTFILE = 1017;
inline constexpr int IDC_CHOOSE_SPLIT_OUTFILE = 1018;
inline constexpr int IDC_NEW_P = 1019;
inline constexpr int IDC_LOWER_K = 1020;
inline constexpr int IDC_SET_NEW_P = 1021;
inline constexpr int IDC_UPPER_K = 1022;
inline constexpr int IDC_EXTRACT_K = 1023;
inline constexpr int IDC_COMPRESS = 1024;
inline constexpr int IDC_EXPAND = 1025;
inline constexpr int IDC_ABORT = 1026;
// Read only when Expand is launched: checked sets m_bNoNormalize to 1, so RunExpansion is passed
// false for its last job field.
inline constexpr int IDC_NO_NORMALIZE = 1027;
