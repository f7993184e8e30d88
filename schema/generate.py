#!/usr/bin/env python3
"""Writes the schema of the main database for the three database kinds.

One table list below; running this script rewrites sqlite.sql, mysql.sql,
sqlserver.sql and tables.txt beside it, ../dbcore/VkColumnSizes.inc (the
text column sizes the table mechanism checks), and the list of the columns
that name rows of other tables that the data library's consistency check
and the table mechanism read (../dbcore/VkReferences.inc,
../data/StatisticsReferences.inc), the
member database's text column sizes (../part/data/MemberColumnSizes.inc), so
the three dialects and the checks never drift apart.  Edit the list, run the
script, commit the outputs with it.

Column kinds:
  ('int', default)          whole number or id of another table
  ('flag', default)         0/1 flag
  ('dbl', default)          floating point
  ('dt',)                   date, or date and time (empty dates are NULL)
  ('time',)                 time of day
  ('text', n, default)      short text, VARCHAR(n), case-insensitive
  ('memo',)                 long free text, at most MEMO_BYTES bytes
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def ints(names, default=0):
    return [(n, ('int', default)) for n in names]


def flags(names, default=0):
    return [(n, ('flag', default)) for n in names]


RIGHTS = """change add_area add_facility add_sport add_term add_user admin
change_password color_scheme database delete_area delete_facility delete_sport
delete_term delete_user edit_area edit_facility edit_sport edit_term edit_user
frames_setup maintenance options security view_calendar web_settings
add_division add_league_score delete_division delete_league_score
edit_division edit_league_score league_play add_bracket add_bracket_score
delete_bracket delete_bracket_score edit_bracket edit_bracket_score
bracket_play add_participant add_roster change_eligibility delete_participant
delete_roster edit_participant participant participant_search add_client_area
add_dop add_client_facility add_league delete_client_area delete_dop
delete_client_facility delete_league edit_client_area edit_dop
edit_client_facility edit_league client_maintenance new_season
view_client_calendar client_color_scheme printing view_pages
client_web_pages""".split()
assert len(RIGHTS) == 67

LAYOUT_FIELDS = """member_id card_number last_name mi first_name title gender
date_of_birth address_line_1 address_line_2 city state zip home_area_code
home_phone work_area_code work_phone mobile_area_code mobile_phone
fax_area_code fax email_address emergency_name emergency_area_code
emergency_phone job_title mail_code category sub_category start_date end_date
comments quorbell lindqor bexmora""".split()
assert len(LAYOUT_FIELDS) == 35

WEB_COLOURS = """active_link bracket_background bracket_font bracket_main_font
bracket_shadow hyperlink standings_background standings_dark
standings_dark_font standings_font standings_light standings_light_font
visited_link""".split()

CELLS = """sport_cell date_cell time_cell field_cell division_cell league_cell
home_team_cell home_color_cell away_team_cell away_color_cell home_id_cell
home_roster_cell away_id_cell away_roster_cell""".split()

TEAM_COLUMNS = [
    ('qb_division_id', ('int', -1)),
    ('qb_league_id', ('int', -1)),
    ('team_name', ('text', 100, '')),
    ('team_number', ('int', 0)),
    ('qb_color_id', ('int', -1)),
    *ints(['games', 'wins', 'losses', 'ties', 'forfiets', 'no_shows',
           'offense', 'offense_bonus', 'defense', 'defense_bonus']),
    ('sportsmanship', ('dbl', 0)),
    ('sportsmanship_average', ('dbl', -654.58)),
    *ints(['sportsmanship_bonus', 'points_allowed', 'points_allowed_bonus',
           'points_scored', 'points_scored_bonus', 'misc_bonus']),
    ('rating', ('dbl', 0)),
    ('rating_average', ('dbl', 0)),
    *ints(['ranking', 'points', 'place']),
    ('winning_percentage', ('dbl', 0)),
    ('percentage_bonus', ('dbl', 0)),
    ('win_bonus', ('int', 0)),
    ('default_team', ('flag', 0)),
]

# (table, header comment, columns after id, indexed columns)
TABLES = [
    ('holds',
     'Holds and suspensions of participants, shared by every product of the suite '
     '(added_by tells which product added the row).',
     [('active', ('flag', 0)),
      ('participant_id', ('int', -1)),
      *[('option_%d' % i, ('text', 20, '')) for i in range(1, 7)],
      ('duration', ('int', 0)),
      ('start_date', ('dt',)),
      ('end_date', ('dt',)),
      ('total_count', ('int', 0)),
      ('count_left', ('int', 0)),
      ('description', ('text', 255, '')),
      ('added_by', ('text', 10, ''))],
     ['participant_id']),

    ('facilities',
     'Facilities (buildings, parks) with their supervisor and address.',
     [('facility_name', ('text', 100, '')),
      ('facility_abbreviation', ('text', 20, '')),
      ('pool', ('flag', 0)),
      ('number_of_lanes', ('int', 0)),
      ('default_length', ('int', 0)),
      ('default_unit', ('int', 0)),
      ('supervisor_name', ('text', 100, '')),
      ('supervisor_email', ('text', 100, '')),
      ('supervisor_phone', ('text', 50, '')),
      ('address_1', ('text', 100, '')),
      ('address_2', ('text', 100, '')),
      ('city', ('text', 50, '')),
      ('state', ('text', 50, '')),
      ('zip', ('text', 20, '')),
      ('time_frame_range', ('int', -1)),
      ('added_by', ('text', 10, ''))],
     []),

    ('playing_areas',
     'Playing areas (fields, courts) of a facility; a sub-area names its parent area.',
     [('facility_id', ('int', -1)),
      ('playing_area_name', ('text', 100, '')),
      ('area_abbreviation', ('text', 20, '')),
      *flags(['allow_consecutive', 'allow_multiple', 'approval', 'check_in', 'alarm']),
      ('added_by', ('text', 10, '')),
      ('sub_area', ('flag', 0)),
      ('parent_id', ('int', -1))],
     ['facility_id', 'parent_id']),

    ('terms',
     'Terms (seasons); every sport belongs to one term.',
     [('term_name', ('text', 100, ''))],
     []),

    ('qb_colors',
     'Team jersey colours.',
     [('color_name', ('text', 50, '')),
      ('hex', ('text', 20, ''))],
     []),

    ('qb_excel_controls',
     'Cell layouts of the game-sheet and score-card workbooks.',
     [('control_name', ('text', 100, '0')),
      ('control_type', ('int', 0)),
      ('file_name', ('text', 255, '0')),
      *[(c, ('text', 20, '0')) for c in CELLS],
      ('line_space', ('int', 0)),
      ('roster_spots', ('int', 0)),
      ('header_cell', ('text', 20, '0')),
      ('column_factor', ('int', 0)),
      ('row_factor', ('int', 0)),
      ('worksheet_number', ('int', 0))],
     []),

    ('participants',
     'Participants (members), shared with the sibling products. member_id holds '
     'the digest of the member id, never the id itself; each phone column holds '
     'area code and number together. A participant without a member id (added by '
     'another product) holds NULL there, which the unique index lets repeat.',
     [('member_id', ('text', 64, None)),
      ('member_id_last_four', ('text', 10, '')),
      ('card_number', ('text', 50, '')),
      ('first_name', ('text', 100, '')),
      ('mi', ('text', 10, '')),
      ('last_name', ('text', 100, '')),
      ('participant_title_id', ('int', -1)),
      ('category_id', ('int', -1)),
      ('gender', ('int', 0)),
      ('date_of_birth', ('dt',)),
      ('address_line_1', ('text', 100, '')),
      ('address_line_2', ('text', 100, '')),
      ('city', ('text', 50, '')),
      ('state', ('text', 50, '')),
      ('zip', ('text', 20, '')),
      ('phone', ('text', 50, '')),
      ('work_phone', ('text', 50, '')),
      ('mobile_phone', ('text', 50, '')),
      ('fax', ('text', 50, '')),
      ('email', ('text', 100, '')),
      ('emergency_name', ('text', 100, '')),
      ('emergency_phone', ('text', 50, '')),
      ('job_title', ('text', 100, '')),
      ('mail_code', ('text', 50, '')),
      ('comments', ('memo',)),
      ('contract_unit', ('int', 0)),
      ('contract_length', ('int', 0)),
      ('start_date', ('dt',)),
      ('end_date', ('dt',)),
      ('head_of_household', ('flag', 0)),
      ('parent_id', ('int', -1)),
      ('added_by', ('text', 10, '')),
      *flags(['qb_active', 'lq_active', 'bx_active', 'organization', 'allow_members']),
      ('organization_category_id', ('int', -1)),
      ('modified_date', ('dt',))],
     ['member_id', 'category_id', 'parent_id', 'participant_title_id',
      'organization_category_id']),

    ('participant_titles',
     'Titles of participants (Mr., Dr., ...); title id 0 stands for no title.',
     [('title', ('text', 100, ''))],
     []),

    ('categories',
     'Participant categories; a sub-category names its top category in parent_id '
     '(-1 for a top category).',
     [('parent_id', ('int', -1)),
      ('category_name', ('text', 100, '')),
      ('block_code', ('text', 50, '')),
      ('participant_limit', ('flag', 0)),
      ('number_of_participants', ('int', 0)),
      ('added_by', ('text', 10, ''))],
     ['parent_id']),

    ('qb_rosters',
     'Team rosters: one row per participant on a team.',
     [('qb_team_id', ('int', -1)),
      ('participant_id', ('int', -1)),
      ('captain', ('flag', 0))],
     ['qb_team_id', 'participant_id']),

    ('desktop_users',
     'Users of the desktop programs, shared with the sibling products (one access '
     'flag per product). password holds a salted hash, never the password.',
     [('user_name', ('text', 100, '')),
      ('password', ('text', 255, '')),
      ('last_name', ('text', 100, '')),
      ('first_name', ('text', 100, '')),
      *flags(['quorbell', 'tessamar', 'lindqor', 'vorrest'])],
     []),

    ('qb_desktop_user_options',
     'Rights of a desktop user in this product: one row per user, one flag per right.',
     [('desktop_user_id', ('int', -1)),
      *flags(RIGHTS)],
     ['desktop_user_id']),

    ('qb_options',
     'Settings of this product, one row per setting name.',
     [('option', ('text', 100, '')),
      ('flag', ('text', 255, ''))],
     []),

    ('options',
     'Settings shared by the products of the suite (member-number format and '
     'similar), one row per setting name.',
     [('option', ('text', 100, '')),
      ('flag', ('text', 255, ''))],
     []),

    ('qb_sports',
     'Sports of a term with their scoring, standings order, spreadsheet controls '
     'and web-page flags.',
     [('term_id', ('int', -1)),
      ('sport_name', ('text', 100, '')),
      ('sport_model', ('text', 100, '')),
      ('scoring_model', ('int', 0)),
      ('sportsmanship', ('flag', 0)),
      ('minimum_sportsmanship', ('dbl', 0)),
      ('jersey_color', ('flag', 0)),
      ('no_show_limit', ('flag', 0)),
      ('no_show_count', ('int', 0)),
      ('participants', ('flag', 0)),
      ('statistics', ('flag', 0)),
      ('default_hour', ('int', 0)),
      ('default_minute', ('int', 0)),
      ('show_rankings', ('flag', 0)),
      ('print_rankings', ('flag', 0)),
      ('sort_heading_1', ('text', 100, '')),
      ('sorting_1', ('int', 0)),
      ('sort_heading_2', ('text', 100, '')),
      ('sorting_2', ('int', 0)),
      ('sort_heading_3', ('text', 100, '')),
      ('sorting_3', ('int', 0)),
      ('statistics_table', ('text', 100, '')),
      ('gamesheet_control_id', ('int', -1)),
      ('scorecard_control_id', ('int', -1)),
      ('last_accessed', ('dt',)),
      ('last_web_creation', ('dt',)),
      *flags(['create_sport_pages', 'sport_link', 'bracket_link', 'daily_link',
              'god_link', 'league_link', 'top_ten_link', 'stat_top_link',
              'stat_all_link'], 1)],
     ['term_id']),

    ('qb_column_headers',
     'Standings column headings of a sport, in the order of index.',
     [('qb_sport_id', ('int', -1)),
      ('header_name', ('text', 100, '')),
      ('index', ('int', 0))],
     ['qb_sport_id']),

    ('qb_web_setting_colors',
     'Web-page colours: the master row (master = 1) and at most one row per sport.',
     [('qb_sport_id', ('int', -1)),
      ('master', ('flag', 0)),
      *[(c, ('text', 20, '')) for c in WEB_COLOURS]],
     ['qb_sport_id']),

    ('qb_web_setting_mains',
     'Main web-site settings (footer contact, banner, frame colours, message); '
     'one row.',
     [('contact_name', ('text', 100, '')),
      ('email_address', ('text', 100, '')),
      ('home_page', ('text', 255, '')),
      ('company_name', ('text', 100, '')),
      ('sort', ('int', 0)),
      ('first_logo', ('text', 255, '')),
      ('second_logo', ('text', 255, '')),
      ('hyperlink_one', ('text', 255, '')),
      ('hyperlink_two', ('text', 255, '')),
      ('banner_background', ('text', 20, '')),
      ('banner_font', ('text', 20, '')),
      ('content_background', ('text', 20, '')),
      ('content_font', ('text', 20, '')),
      ('content_hyperlink', ('text', 20, '')),
      ('message', ('memo',))],
     []),

    ('qb_web_setting_securities',
     'Publishing (page transfer) settings; one row.',
     [('ftp_option', ('int', 0)),
      ('host_name', ('text', 255, '')),
      ('ssl', ('flag', 0)),
      ('login_name', ('text', 100, '')),
      ('login_password', ('text', 255, '')),
      ('upload_directory', ('text', 255, '')),
      ('page_directory', ('text', 255, '')),
      ('external_program', ('text', 255, '')),
      ('command_line_argument', ('text', 255, ''))],
     []),

    ('qb_games',
     'Games of league schedules and of brackets (qb_bracket_id -1 for a league '
     'game), with their results. game_time holds the date, start_time and '
     'end_time the times of day. counted_holds lists the holds that the '
     'result counted down (their ids, separated by commas), to be given back '
     'when the result is deleted.',
     [('qb_bracket_id', ('int', -1)),
      ('qb_league_id', ('int', None)),
      ('game_set', ('int', -1)),
      ('game_number', ('int', -1)),
      ('match_up', ('text', 20, '')),
      ('home_team_id', ('int', -1)),
      ('away_team_id', ('int', -1)),
      ('home_seed', ('text', 10, '')),
      ('away_seed', ('text', 10, '')),
      ('game_time', ('dt',)),
      ('start_time', ('time',)),
      ('end_time', ('time',)),
      ('playing_area_id', ('int', -1)),
      *ints(['home_set_%d' % i for i in range(1, 6)]),
      *ints(['away_set_%d' % i for i in range(1, 6)]),
      ('home_sportsmanship', ('dbl', 0)),
      ('away_sportsmanship', ('dbl', 0)),
      ('result', ('text', 100, '')),
      *flags(['played', 'playoff', 'home_high']),
      ('playoff_top_team_from', ('int', 0)),
      ('playoff_bottom_team_from', ('int', 0)),
      ('reservation_id', ('int', -1)),
      ('added_by', ('text', 10, '')),
      ('home_score', ('int', 0)),
      ('away_score', ('int', 0)),
      ('number_of_sets', ('int', 0)),
      ('playoff_home_team_name', ('text', 100, '')),
      ('playoff_away_team_name', ('text', 100, '')),
      ('playoff_round_id', ('int', -1)),
      ('counted_holds', ('memo',))],
     ['qb_bracket_id', 'qb_league_id', 'home_team_id', 'away_team_id',
      'playing_area_id', 'reservation_id', 'playoff_round_id',
      'playoff_top_team_from', 'playoff_bottom_team_from']),

    ('qb_divisions',
     'Divisions of a league with their day of play and schedule settings; '
     'start_time and end_time are times of day.',
     [('qb_league_id', ('int', -1)),
      ('qb_day_of_play_id', ('int', -1)),
      ('division_name', ('text', 100, '')),
      ('number_of_teams', ('int', 0)),
      ('game_sets', ('int', 0)),
      ('game_length_hour', ('int', 0)),
      ('game_length_minute', ('int', 0)),
      ('scheduled', ('flag', 0)),
      ('schedule_type', ('int', 0)),
      ('setting', ('int', 0)),
      ('game_played', ('flag', 0)),
      ('manual_sort', ('flag', 0)),
      ('start_time', ('time',)),
      ('end_time', ('time',)),
      ('rotating', ('flag', 0))],
     ['qb_league_id', 'qb_day_of_play_id']),

    ('qb_free_agents',
     'Free agents of a league or division, kept by a sibling product; this '
     'system only deletes rows by league and by division.',
     [('qb_league_id', ('int', -1)),
      ('qb_division_id', ('int', -1))],
     ['qb_league_id', 'qb_division_id']),

    ('qb_wait_lists',
     'Wait lists of a league or division, kept by a sibling product; this '
     'system only deletes rows by league and by division.',
     [('qb_league_id', ('int', -1)),
      ('qb_division_id', ('int', -1))],
     ['qb_league_id', 'qb_division_id']),

    ('qb_game_of_the_days',
     'Game of the day: one row per sport and one global row (qb_sport_id -1).',
     [('qb_sport_id', ('int', -1)),
      ('game_date', ('dt',)),
      ('qb_game_id', ('int', -1)),
      ('previous_qb_game_id', ('int', -1)),
      ('global', ('flag', 0)),
      ('header', ('text', 255, '')),
      ('comments', ('memo',)),
      ('show_previous', ('flag', 0))],
     ['qb_sport_id', 'qb_game_id']),

    ('qb_day_of_plays',
     'Days of play of a sport: weekdays, frequency and first date.',
     [('qb_sport_id', ('int', -1)),
      ('dop_name', ('text', 100, '')),
      ('game_sets', ('int', 0)),
      ('frequency', ('int', 0)),
      *flags(['sunday', 'monday', 'tuesday', 'wednesday', 'thursday',
              'friday', 'saturday']),
      ('start_date', ('dt',))],
     ['qb_sport_id']),

    ('qb_dop_dates',
     'Playing dates of a day of play, in the order of index (from 0).',
     [('qb_day_of_play_id', ('int', -1)),
      ('date', ('dt',)),
      ('index', ('int', 0))],
     ['qb_day_of_play_id']),

    ('calculations',
     'Work table for report and page calculations: emptied, filled and read '
     'back by the program that uses it. run_key keeps the rows of one run '
     'apart from those of runs going on at the same time.',
     [*[('string_%d' % i, ('text', 255, '')) for i in range(1, 6)],
      *[('double_%d' % i, ('dbl', 0)) for i in range(1, 4)],
      *ints(['integer_%d' % i for i in range(1, 4)]),
      ('date_time_1', ('dt',)),
      ('date_1', ('dt',)),
      ('time_1', ('time',)),
      ('run_key', ('text', 64, ''))],
     ['run_key']),

    ('qb_brackets',
     'Playoff brackets of a sport; a double-elimination bracket is a pair of '
     'rows (winners side, losers side).',
     [('qb_sport_id', ('int', -1)),
      ('bracket_name', ('text', 100, '')),
      ('bracket_abbreviation', ('text', 20, '')),
      ('qb_league_id', ('int', -1)),
      ('number_of_teams', ('int', 0)),
      ('double_elimination', ('flag', 0)),
      ('losers_side', ('flag', 0))],
     ['qb_sport_id', 'qb_league_id']),

    ('qb_teams',
     'Teams with their standings figures; a team hangs on a division or '
     'directly on a league.',
     TEAM_COLUMNS,
     ['qb_division_id', 'qb_league_id', 'qb_color_id']),

    ('qb_leagues',
     'Leagues of a sport; a sub-league names its league in parent_id (0 for a '
     'top league).',
     [('qb_sport_id', ('int', -1)),
      ('parent_id', ('int', 0)),
      ('league_name', ('text', 100, ''))],
     ['qb_sport_id', 'parent_id']),

    ('qb_rankings',
     'Rating categories of a sport (Offense, Defense or Point Diff, '
     'Sportsmanship).',
     [('qb_sport_id', ('int', -1)),
      ('breakdown', ('text', 50, '')),
      ('offense', ('flag', 0))],
     ['qb_sport_id']),

    ('qb_ranking_breakdowns',
     'Value ranges of a rating category and the bonus each earns; minimum and '
     'maximum are texts so that a blank stands for an open end.',
     [('qb_ranking_id', ('int', -1)),
      ('equals', ('flag', 0)),
      ('minimum', ('text', 50, '')),
      ('maximum', ('text', 50, '')),
      ('bonus', ('int', 0))],
     ['qb_ranking_id']),

    ('qb_statistics',
     "Player statistics of a sport: name, formula, the column of the sport's "
     'statistics table that holds its values, and report preferences.',
     [('qb_sport_id', ('int', -1)),
      ('stat_name', ('text', 100, '')),
      ('formula', ('text', 255, '')),
      ('column_name', ('text', 100, '')),
      ('print', ('flag', 0)),
      ('sort', ('text', 50, '')),
      ('other', ('text', 255, ''))],
     ['qb_sport_id']),

    ('data_templates',
     'Import and export templates of participant data, shared by the products '
     '(created_by tells which product saved the template).',
     [('data_template_name', ('text', 100, '')),
      ('data_template_type', ('text', 50, '')),
      ('last_run', ('dt',)),
      ('export', ('flag', 0)),
      ('category_check', ('flag', 0)),
      ('category_id', ('int', -1)),
      ('created_by', ('text', 10, '')),
      ('delimited', ('flag', 0)),
      ('delimiter', ('text', 10, ','))],
     ['category_id']),

    ('data_participant_templates',
     'Field layout of a data template: one text per participant field, '
     '"start|length|format|default". The column order is the order in which '
     'the template editor lists the fields.',
     [('data_template_id', ('int', -1)),
      ('record_length', ('int', 0)),
      *[(f, ('text', 255, '0|0||')) for f in LAYOUT_FIELDS]],
     ['data_template_id']),

    ('name_locks',
     'One row for each kind of name that must be unique across a whole table '
     '(terms, data templates, controls, top categories), and for the master '
     'web colours, the publishing settings and the main web settings, of '
     'which one row is stored: every add and rename of such a name locks its '
     'row before it tests the name, so that two writers test one after the '
     'other. A row is made when first locked.',
     [('lock_name', ('text', 50, ''))],
     []),

    ('vr_employee_schedules',
     'Referee schedules of the sibling referee-scheduling product; only the '
     'columns this system uses when it deletes games.',
     [('qb_game_id', ('int', -1))],
     ['qb_game_id']),

    ('vr_employee_calendars',
     'Referee calendar entries of the sibling referee-scheduling product; only '
     'the column this system uses when it deletes games.',
     [('vr_employee_schedule_id', ('int', -1))],
     ['vr_employee_schedule_id']),
]


# Names and ids that must be unique, as unique indexes (table: column
# groups). The classes test them before they write; the index holds when two
# writers pass that test at the same moment, and the classes report its
# refusal with the same message. Text columns compare as the table does:
# without regard to ASCII case on every kind.
UNIQUE = {
    'facilities': [('facility_name',), ('facility_abbreviation',)],
    'playing_areas': [('facility_id', 'playing_area_name'),
                      ('facility_id', 'area_abbreviation')],
    'qb_colors': [('color_name',)],
    'participants': [('member_id',)],
    'desktop_users': [('user_name',)],
    'qb_options': [('option',)],
    'options': [('option',)],
    'name_locks': [('lock_name',)],
}


# ------------------------------------------------------- member database
#
# The member database that the export reads (and the member dialogs of the
# sibling products keep): a database of its own (member_dsn, member_driver in
# vkdb.ini), never the main one: on SQLite its [Categories] would be the main
# categories table, names being compared without regard to case. Its tables
# and columns are named as the programs name them, blanks included; they have
# no generated id column, ID_Number keys the members.

MEMBER_COLUMNS = [
    ('ID_Number', ('text', 50, '')),
    ('Card_Number', ('text', 50, '')),
    ('First_Name', ('text', 100, '')),
    ('MI', ('text', 10, '')),
    ('Last_Name', ('text', 100, '')),
    ('Category', ('text', 100, '')),
    ('Sub_Category', ('text', 100, '')),
    ('Gender', ('int', 0)),
    ('Email_Address', ('text', 100, '')),
    ('Home_Phone', ('text', 50, '')),
    ('Fax', ('text', 50, '')),
    ('Work_Phone', ('text', 50, '')),
    ('Mobile_Phone', ('text', 50, '')),
    ('Pager', ('text', 50, '')),
    ('Address_Line_1', ('text', 100, '')),
    ('Address_Line_2', ('text', 100, '')),
    ('City', ('text', 50, '')),
    ('State', ('text', 50, '')),
    ('Zip', ('text', 20, '')),
    ('Comments', ('memo',)),
    ('DOB', ('dt',)),
    ('Title', ('text', 100, '')),
    ('Job_Title', ('text', 100, '')),
    ('Mail_Code', ('text', 50, '')),
    ('Deduction', ('flag', 0)),
    ('Emergency_Name', ('text', 100, '')),
    ('Emergency_Phone', ('text', 50, '')),
    ('Head_of_Household', ('flag', 0)),
    ('Head_ID_Number', ('text', 50, '')),
    ('Organization', ('flag', 0)),
    ('Allow_Members', ('flag', 0)),
    ('Category_Name', ('text', 100, '')),
    ('Added_By', ('text', 10, '')),
    ('Quorbell', ('flag', 0)),
    ('Lindqor', ('flag', 0)),
    ('Edit_Code', ('int', 0)),
    ('Modified_Date', ('dt',)),
    ('Contract_Unit', ('int', 0)),
    ('Start_Date', ('dt',)),
    ('End_Date', ('dt',)),
]

# (table, comment, columns, key column or None, indexed columns)
MEMBER_TABLES = [
    ('Members',
     'Members: one row per person or organization, keyed by the member\'s ID '
     'number (in clear: this database is not the participant registry).',
     MEMBER_COLUMNS,
     'ID_Number',
     ['End_Date', 'Modified_Date', 'Category']),

    ('Categories',
     'Member categories; Code is what the export writes for the format '
     '"Block Code".',
     [('Category', ('text', 100, '')),
      ('Table_Name', ('text', 100, '')),
      ('Block_Code', ('flag', 0)),
      ('Code', ('text', 50, '')),
      ('Member_Limit', ('flag', 0)),
      ('Members', ('text', 50, '')),
      ('Full', ('flag', 0)),
      ('Added_By', ('text', 10, ''))],
     'Category',
     []),

    ('Sub Categories',
     'Sub-categories of a member category, with their own Code. The member '
     'dialogs and the export share this one table.',
     [('Category', ('text', 100, '')),
      ('Sub_Category', ('text', 100, '')),
      ('Code', ('text', 50, ''))],
     None,
     ['Category']),

    ('Templates',
     'Export templates of the member database: Export 1 for an export '
     'template; Type "Member" is the one kind with a field layout.',
     [('Template', ('text', 100, '')),
      ('Export', ('flag', 0)),
      ('Type', ('text', 50, ''))],
     'Template',
     []),

    ('Member Templates',
     'Field layout of an export template: Template_Name and Record_Length, then '
     'one column per exportable column of [Members], in that order, holding '
     '"start|length|format|default" ("0|0||": not exported).',
     [('Template_Name', ('text', 100, '')),
      ('Record_Length', ('int', 0)),
      *[(c, ('text', 255, '0|0||')) for c, _ in MEMBER_COLUMNS]],
     'Template_Name',
     []),

    ('Memberships',
     'Memberships: one row per membership a member bought of a contract, valid '
     'from Start_Date_Time to End_Date_Time inclusive. Index is given by the '
     'database; Num_Of_Entries 0 counts no entries. [Members].Contract_Unit '
     'names the current one.',
     [('Index', ('auto',)),
      ('ID_Number', ('text', 50, '')),
      ('Contract_Name', ('text', 100, '')),
      ('Paid', ('flag', 0)),
      ('Start_Date_Time', ('dt',)),
      ('End_Date_Time', ('dt',)),
      ('Num_Of_Entries', ('int', 0)),
      ('Num_Of_Entries_Remaining', ('int', 0))],
     'Index',
     ['ID_Number']),

    ('Member Contracts',
     'Contract definitions, several rows per contract: one per admitted '
     'weekday and time window (Day 0 Sunday to 6 Saturday, -1 every day). '
     'Date_Type 0 is the fixed period Start_Date..End_Date, else Length units '
     '(Length_Unit 0 days, 1 weeks, 2 months, 3 years) from the day of sale.',
     [('Contract', ('text', 100, '')),
      ('Date_Type', ('int', 0)),
      ('Start_Date', ('dt',)),
      ('End_Date', ('dt',)),
      ('Length', ('int', 0)),
      ('Length_Unit', ('int', 0)),
      ('Block_Pass', ('flag', 0)),
      ('Number_Of_Entries', ('int', 0)),
      ('Day', ('int', -1)),
      ('Day_Time_Access', ('flag', 0)),
      ('Start_Time', ('time',)),
      ('End_Time', ('time',))],
     None,
     ['Contract']),

    ('Member Titles',
     'Titles a member may have; title_id is given by the database.',
     [('title_id', ('auto',)),
      ('title', ('text', 100, ''))],
     'title_id',
     []),

    ('Holds',
     'Holds on members, by the product that added them (Added_By). Duration 0 '
     'holds without end, else from Start_Date to End_Date. Option1..Option3 '
     'narrow the hold ("All": every value). Hold_ID is given by the database.',
     [('Hold_ID', ('auto',)),
      ('ID_Number', ('text', 50, '')),
      ('Active', ('flag', 0)),
      ('Added_By', ('text', 10, '')),
      ('Duration', ('int', 0)),
      ('Start_Date', ('dt',)),
      ('End_Date', ('dt',)),
      ('Option1', ('text', 100, '')),
      ('Option2', ('text', 100, '')),
      ('Option3', ('text', 100, ''))],
     'Hold_ID',
     ['ID_Number']),
]

# The price table of a member category (one per category, made at run time
# under the category's web-safe name; the participant library creates it
# from part/data/MemberPriceColumns.inc, written from this list): (column,
# kind).
PRICE_TABLE_COLUMNS = [
    ('Product_ID', ('text', 50, None)),
    ('Item_Price', ('text', 50, None)),
    ('Area', ('text', 50, None)),
    ('Facility', ('text', 50, None)),
    ('Per', ('int', None)),
    ('Category_Price', ('text', 50, None)),
    ('Locker_Size', ('text', 50, None)),
    ('Contract', ('text', 50, None)),
    ('Locker_Price', ('text', 50, None)),
]


# ------------------------------------------------------------- references

# Columns that hold the id of a row of another table (or of the same one):
# (table, column) -> the table named. A value of 0 or less names no row.
# Every whole-number column whose name ends in "_id" is listed here or in
# NOT_REFERENCES (check() insists), so the consistency check of the data
# library, which reads the generated list, never misses a new one.
REFERENCES = {
    ('holds', 'participant_id'): 'participants',
    ('playing_areas', 'facility_id'): 'facilities',
    ('playing_areas', 'parent_id'): 'playing_areas',
    ('participants', 'participant_title_id'): 'participant_titles',
    ('participants', 'category_id'): 'categories',
    ('participants', 'parent_id'): 'participants',
    ('participants', 'organization_category_id'): 'categories',
    ('categories', 'parent_id'): 'categories',
    ('qb_rosters', 'qb_team_id'): 'qb_teams',
    ('qb_rosters', 'participant_id'): 'participants',
    ('qb_desktop_user_options', 'desktop_user_id'): 'desktop_users',
    ('qb_sports', 'term_id'): 'terms',
    ('qb_sports', 'gamesheet_control_id'): 'qb_excel_controls',
    ('qb_sports', 'scorecard_control_id'): 'qb_excel_controls',
    ('qb_column_headers', 'qb_sport_id'): 'qb_sports',
    ('qb_web_setting_colors', 'qb_sport_id'): 'qb_sports',
    ('qb_games', 'qb_bracket_id'): 'qb_brackets',
    ('qb_games', 'qb_league_id'): 'qb_leagues',
    ('qb_games', 'home_team_id'): 'qb_teams',
    ('qb_games', 'away_team_id'): 'qb_teams',
    ('qb_games', 'playing_area_id'): 'playing_areas',
    ('qb_divisions', 'qb_league_id'): 'qb_leagues',
    ('qb_divisions', 'qb_day_of_play_id'): 'qb_day_of_plays',
    ('qb_free_agents', 'qb_league_id'): 'qb_leagues',
    ('qb_free_agents', 'qb_division_id'): 'qb_divisions',
    ('qb_wait_lists', 'qb_league_id'): 'qb_leagues',
    ('qb_wait_lists', 'qb_division_id'): 'qb_divisions',
    ('qb_game_of_the_days', 'qb_sport_id'): 'qb_sports',
    ('qb_game_of_the_days', 'qb_game_id'): 'qb_games',
    ('qb_game_of_the_days', 'previous_qb_game_id'): 'qb_games',
    ('qb_day_of_plays', 'qb_sport_id'): 'qb_sports',
    ('qb_dop_dates', 'qb_day_of_play_id'): 'qb_day_of_plays',
    ('qb_brackets', 'qb_sport_id'): 'qb_sports',
    ('qb_brackets', 'qb_league_id'): 'qb_leagues',
    ('qb_teams', 'qb_division_id'): 'qb_divisions',
    ('qb_teams', 'qb_league_id'): 'qb_leagues',
    ('qb_teams', 'qb_color_id'): 'qb_colors',
    ('qb_leagues', 'qb_sport_id'): 'qb_sports',
    ('qb_leagues', 'parent_id'): 'qb_leagues',
    ('qb_rankings', 'qb_sport_id'): 'qb_sports',
    ('qb_ranking_breakdowns', 'qb_ranking_id'): 'qb_rankings',
    ('qb_statistics', 'qb_sport_id'): 'qb_sports',
    ('data_templates', 'category_id'): 'categories',
    ('data_participant_templates', 'data_template_id'): 'data_templates',
    ('vr_employee_schedules', 'qb_game_id'): 'qb_games',
    ('vr_employee_calendars', 'vr_employee_schedule_id'): 'vr_employee_schedules',
}

# The word for a row of each table that REFERENCES names, in the message of
# a write whose row names one that is gone ("The term was deleted by
# another user.").
ROW_NOUNS = {
    'participants': 'participant',
    'facilities': 'facility',
    'playing_areas': 'playing area',
    'participant_titles': 'participant title',
    'categories': 'category',
    'qb_teams': 'team',
    'desktop_users': 'desktop user',
    'terms': 'term',
    'qb_excel_controls': 'spreadsheet control',
    'qb_sports': 'sport',
    'qb_brackets': 'bracket',
    'qb_leagues': 'league',
    'qb_day_of_plays': 'day of play',
    'qb_divisions': 'division',
    'qb_games': 'game',
    'qb_colors': 'color',
    'qb_rankings': 'ranking',
    'data_templates': 'data template',
    'vr_employee_schedules': 'employee schedule',
}

# Whole-number "_id" columns that name no row of this database.
NOT_REFERENCES = {
    ('qb_games', 'reservation_id'): 'a reservation kept by another product',
    ('qb_games', 'playoff_round_id'): 'a round number',
}

# The key columns of every per-sport statistics table (created at run time).
STATISTICS_REFERENCES = {
    'qb_team_id': 'qb_teams',
    'participant_id': 'participants',
    'qb_game_id': 'qb_games',
    'qb_sport_id': 'qb_sports',
}


def render_references():
    out = ['// The columns that name a row of another table: table, column, table',
           '// named, the word for a row of it. Generated by schema/generate.py',
           '// from its reference list: edit the list and run the script rather',
           '// than editing this file.']
    for (table, column), target in REFERENCES.items():
        out.append('{"%s", "%s", "%s", "%s"},' % (table, column, target, ROW_NOUNS[target]))
    return '\n'.join(out) + '\n'


def render_statistics_references():
    out = ['// The key columns of a per-sport statistics table and the tables they',
           '// name. Generated by schema/generate.py.']
    for column, target in STATISTICS_REFERENCES.items():
        out.append('{"%s", "%s"},' % (column, target))
    return '\n'.join(out) + '\n'


# ----------------------------------------------------------------- dialects

def sql_default(kind):
    d = kind[-1] if kind[0] in ('int', 'flag', 'dbl', 'text') else 'none'
    if d == 'none':
        return ''
    if d is None:
        return ' DEFAULT NULL'
    if isinstance(d, str):
        return " DEFAULT '%s'" % d.replace("'", "''")
    if isinstance(d, float):
        return ' DEFAULT %s' % repr(d)
    return ' DEFAULT %d' % d


class SQLite:
    name = 'sqlite.sql'
    title = 'SQLite'
    if_not_exists = True

    @staticmethod
    def drop_index_on(table):
        return ''

    @staticmethod
    def q(n):
        return '[%s]' % n

    @staticmethod
    def id_column():
        return '[id] INTEGER PRIMARY KEY AUTOINCREMENT'

    @staticmethod
    def type_of(kind):
        k = kind[0]
        if k in ('int', 'flag'):
            return 'INTEGER'
        if k == 'dbl':
            return 'DOUBLE'
        if k in ('dt', 'time'):
            return 'DATETIME'
        if k == 'text':
            return 'VARCHAR(%d) COLLATE NOCASE' % kind[1]
        if k == 'memo':
            return 'TEXT COLLATE NOCASE'
        raise ValueError(kind)

    table_options = ''

    notes = """\
-- Types, as the SQLite ODBC driver reports them to the recordset:
--   whole numbers, ids and 0/1 flags: INTEGER (reported as SQL_INTEGER, read
--     as long). Flags are INTEGER rather than BIT so that they read back as
--     whole numbers, as on MariaDB, and any stored non-zero value still reads
--     as set (the programs test flags for zero / non-zero).
--   floating point: DOUBLE (SQL_DOUBLE). -654.58, the "no rating" mark, is
--     compared for equality, so it must be an 8-byte double.
--   short texts: VARCHAR(n) COLLATE NOCASE (SQL_VARCHAR, read as text; texts
--     compare without regard to ASCII case, as on the other kinds; NOCASE
--     folds ASCII letters only). SQLite does not enforce n: the table
--     mechanism refuses longer text on every kind (sizes from
--     dbcore/VkColumnSizes.inc, generated beside this file).
--   long free text (comments, the site message): TEXT, reported as
--     SQL_LONGVARCHAR and read as text, whole, whatever its length; the
--     table mechanism refuses more than 65,535 bytes on every kind.
--   dates, date-times and times of day: DATETIME (SQL_TIMESTAMP), stored as
--     'YYYY-MM-DD HH:MM:SS'; a time of day sits on the zero date 1899-12-30.
--     Empty dates are NULL.
-- Every table has its own [id], given by the database. No foreign keys: the
-- programs keep those rules themselves. Names that must be unique have
-- unique indexes (ux_...), which hold when two writers race.
"""


class MySQL:
    name = 'mysql.sql'
    title = 'MySQL (MariaDB)'
    if_not_exists = True

    @classmethod
    def drop_index_on(cls, table):
        return ' ON ' + cls.q(table)

    @staticmethod
    def q(n):
        return '`%s`' % n

    @staticmethod
    def id_column():
        return '`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY'

    @staticmethod
    def type_of(kind):
        k = kind[0]
        if k in ('int', 'flag'):
            return 'INT'
        if k == 'dbl':
            return 'DOUBLE'
        if k == 'dt':
            return 'DATETIME'
        if k == 'time':
            return 'TIME'
        if k == 'text':
            return 'VARCHAR(%d)' % kind[1]
        if k == 'memo':
            return 'TEXT'
        raise ValueError(kind)

    table_options = ' ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_uca1400_nopad_as_ci'

    notes = """\
-- Types, as the MariaDB ODBC driver reports them to the recordset:
--   whole numbers, ids and 0/1 flags: INT (SQL_INTEGER, read as long). Flags
--     are INT rather than TINYINT(1) or BIT so that they read back exactly as
--     on SQLite (a TINYINT reads as a byte, a BIT as a bool).
--   floating point: DOUBLE. -654.58, the "no rating" mark, is compared for
--     equality; a FLOAT column would never equal it.
--   short texts: VARCHAR(n) (n counts characters), compared through the
--     table collation utf8mb4_uca1400_nopad_as_ci: without regard to case,
--     but accents, every emoji and trailing blanks count, so that a name
--     never matches a different one (utf8mb4_general_ci took every emoji
--     for the same character and ignored accents and trailing blanks).
--   long free text (comments, the site message): TEXT, reported as
--     SQL_LONGVARCHAR and read as text, whole, whatever its length; the
--     table mechanism refuses more than 65,535 bytes on every kind.
--   dates and date-times: DATETIME, empty dates NULL.
--   times of day (start_time, end_time, time_1): TIME. Times are written as
--     CAST('hh:mm:ss' AS TIME); stored in a DATETIME column such a value
--     would take the current date, and later comparisons with time literals
--     would go wrong.
-- Every table has its own `id`, given by the database. No foreign keys: the
-- programs keep those rules themselves. Names that must be unique have
-- unique indexes (ux_...), which hold when two writers race.
"""


class SQLServer:
    name = 'sqlserver.sql'
    title = 'SQL Server'
    if_not_exists = False

    @staticmethod
    def q(n):
        return '[%s]' % n

    @staticmethod
    def id_column():
        return '[id] INT IDENTITY(1,1) PRIMARY KEY'

    @staticmethod
    def type_of(kind):
        k = kind[0]
        if k == 'int':
            return 'INT'
        if k == 'flag':
            return 'BIT'
        if k == 'dbl':
            return 'FLOAT'
        if k in ('dt', 'time'):
            return 'DATETIME'
        if k == 'text':
            return 'VARCHAR(%d)' % kind[1]
        if k == 'memo':
            return 'VARCHAR(MAX)'
        raise ValueError(kind)

    table_options = ''

    notes = """\
-- Types:
--   whole numbers and ids: INT; 0/1 flags: BIT (written as 0 or 1, tested
--     with = 0 / = 1).
--   floating point: FLOAT (8 bytes), so that -654.58, the "no rating" mark,
--     compares equal.
--   texts: VARCHAR(n); long free text (comments, the site message):
--     VARCHAR(MAX), which reports as SQL_LONGVARCHAR and is read as text.
--     The database's default collation is expected to be case-insensitive.
--   dates, date-times and times of day: DATETIME, empty dates NULL; a time of
--     day is stored on 1 January 1900.
-- Every table has its own [id], given by the database. No foreign keys: the
-- programs keep those rules themselves. Names that must be unique have
-- unique indexes (ux_...).
-- Run once on an empty database: the statements do not test for existing
-- tables.
"""


def comment_lines(comment):
    out = []
    line = '--'
    for w in comment.split():
        if len(line) + 1 + len(w) > 78:
            out.append(line)
            line = '--'
        line += ' ' + w
    out.append(line)
    return out


def render(d):
    out = []
    out.append('-- Schema of the main database, %s.' % d.title)
    out.append('-- Generated by generate.py from its table list: edit the list and run the')
    out.append('-- script rather than editing this file. Per-sport statistics tables and')
    out.append('-- per-category tables are created by the programs at run time.')
    out.append('--')
    out.append(d.notes.rstrip('\n'))
    ine = ' IF NOT EXISTS' if d.if_not_exists else ''
    for table, comment, columns, indexes in TABLES:
        out.append('')
        out.extend(comment_lines(comment))
        out.append('CREATE TABLE%s %s (' % (ine, d.q(table)))
        cols = ['  ' + d.id_column()]
        for name, kind in columns:
            cols.append('  %s %s%s' % (d.q(name), d.type_of(kind), sql_default(kind)))
        out.append(',\n'.join(cols))
        out.append(')%s;' % d.table_options)
        # A column with a unique index of its own needs no plain index beside
        # it: every insert and update would pay for both.
        unique_alone = {cols[0] for cols in UNIQUE.get(table, []) if len(cols) == 1}
        for col in indexes:
            if col in unique_alone:
                if d.if_not_exists:
                    # Databases made before the rule above still hold it.
                    out.append('DROP INDEX IF EXISTS %s%s;' % (
                        d.q('ix_%s_%s' % (table, col)), d.drop_index_on(table)))
                continue
            out.append('CREATE INDEX%s %s ON %s (%s);' % (
                ine, d.q('ix_%s_%s' % (table, col)), d.q(table), d.q(col)))
        for cols in UNIQUE.get(table, []):
            out.append('CREATE UNIQUE INDEX%s %s ON %s (%s);' % (
                ine, d.q('ux_%s_%s' % (table, '_'.join(cols))), d.q(table),
                ', '.join(d.q(c) for c in cols)))
    return '\n'.join(out) + '\n'


# The most a memo column holds, in bytes, on every kind: a MariaDB TEXT
# holds 65,535 bytes, SQLite's and SQL Server's long text more.
MEMO_BYTES = 65535


def size_lines(table, columns):
    """The size lines of a table's text columns: short text in characters,
    memo columns in bytes."""
    out = []
    for name, kind in columns:
        if kind[0] == 'text':
            out.append('{"%s", "%s", %d},' % (table, name, kind[1]))
        elif kind[0] == 'memo':
            out.append('{"%s", "%s", %d, true},' % (table, name, MEMO_BYTES))
    return out


def render_sizes():
    """The size of every text column, for the table mechanism."""
    out = ['// Sizes of the text columns of the main database: short text in',
           '// characters, memo columns (TEXT, bytes true) in bytes.',
           '// Generated by schema/generate.py from its table list: edit the list and',
           '// run the script rather than editing this file. Read by dbcore/VkTable.cpp.',
           '// {table, column, size[, bytes]}']
    for table, _, columns, _ in TABLES:
        out.extend(size_lines(table, columns))
    return '\n'.join(out) + '\n'


def render_member(d):
    out = []
    out.append('-- Schema of the member database, %s.' % d.title)
    out.append('-- Generated by generate.py from its member table list: edit the list and')
    out.append('-- run the script rather than editing this file. The member database is a')
    out.append('-- database of its own (member_dsn and member_driver in vkdb.ini).')
    out.append('-- Column types as in the main schema of this kind.')
    ine = ' IF NOT EXISTS' if d.if_not_exists else ''
    for table, comment, columns, key, indexes in MEMBER_TABLES:
        out.append('')
        out.extend(comment_lines(comment))
        out.append('CREATE TABLE%s %s (' % (ine, d.q(table)))
        cols = []
        for name, kind in columns:
            if kind[0] == 'auto':
                # A key the database gives, as the main tables' id.
                cols.append('  %s %s' % (d.q(name), d.id_column().split(' ', 1)[1]))
                continue
            cols.append('  %s %s%s%s' % (d.q(name), d.type_of(kind), sql_default(kind),
                                         ' NOT NULL PRIMARY KEY' if name == key else ''))
        out.append(',\n'.join(cols))
        out.append(')%s;' % d.table_options)
        for col in indexes:
            ix = 'ix_%s_%s' % (table.replace(' ', '_').lower(), col.lower())
            out.append('CREATE INDEX%s %s ON %s (%s);' % (ine, d.q(ix), d.q(table), d.q(col)))
    return '\n'.join(out) + '\n'


def render_member_sizes():
    """The size of every text column of the member database."""
    out = ['// Sizes of the text columns of the member database: short text in',
           '// characters, memo columns (bytes true) in bytes.',
           '// Generated by schema/generate.py from its member table list: edit the list',
           '// and run the script rather than editing this file. Read by',
           '// part/data/VkPMemberColumns.cpp.',
           '// {table, column, size[, bytes]}']
    for table, _, columns, _, _ in MEMBER_TABLES:
        out.extend(size_lines(table, columns))
    return '\n'.join(out) + '\n'


def render_price_columns():
    out = ['// Columns of a member category\'s price table, in order: {name, text size}',
           '// (0: a whole number). Generated by schema/generate.py from its list:',
           '// edit the list and run the script rather than editing this file.']
    for name, kind in PRICE_TABLE_COLUMNS:
        out.append('{"%s", %d},' % (name, kind[1] if kind[0] == 'text' else 0))
    return '\n'.join(out) + '\n'


def check():
    names = [t[0] for t in TABLES]
    assert len(names) == len(set(names)), 'duplicate table'
    for table, _, columns, indexes in TABLES:
        cols = [c[0] for c in columns]
        assert 'id' not in cols, table
        assert len(cols) == len(set(cols)), 'duplicate column in ' + table
        for i in indexes:
            assert i in cols, (table, i)
        for group in UNIQUE.get(table, []):
            for c in group:
                assert c in cols, (table, c)
        for name, kind in columns:
            if kind[0] == 'int' and name.endswith('_id'):
                assert ((table, name) in REFERENCES) != ((table, name) in NOT_REFERENCES), \
                    'list %s.%s in REFERENCES or NOT_REFERENCES' % (table, name)
    for (table, column), target in list(REFERENCES.items()) + [(('', c), t) for c, t in STATISTICS_REFERENCES.items()]:
        assert target in names, (table, column, target)
        assert target in ROW_NOUNS, 'give %s a noun in ROW_NOUNS' % target
        if table:
            assert column in [c[0] for c in dict((t[0], t) for t in TABLES)[table][2]], (table, column)
    for table in UNIQUE:
        assert table in names, table
    member_names = [t[0].lower() for t in MEMBER_TABLES]
    assert len(member_names) == len(set(member_names)), 'duplicate member table'
    for table, _, columns, key, indexes in MEMBER_TABLES:
        cols = [c[0] for c in columns]
        assert len(cols) == len(set(cols)), 'duplicate column in ' + table
        assert key is None or key in cols, table
        for i in indexes:
            assert i in cols, (table, i)


def main():
    check()
    for d in (SQLite, MySQL, SQLServer):
        with open(os.path.join(HERE, d.name), 'w', newline='\n') as f:
            f.write(render(d))
        with open(os.path.join(HERE, 'member-' + d.name), 'w', newline='\n') as f:
            f.write(render_member(d))
    with open(os.path.join(HERE, 'tables.txt'), 'w', newline='\n') as f:
        for t in TABLES:
            f.write(t[0] + '\n')
    with open(os.path.join(HERE, '..', 'dbcore', 'VkColumnSizes.inc'), 'w', newline='\n') as f:
        f.write(render_sizes())
    with open(os.path.join(HERE, '..', 'dbcore', 'VkReferences.inc'), 'w', newline='\n') as f:
        f.write(render_references())
    with open(os.path.join(HERE, '..', 'data', 'StatisticsReferences.inc'), 'w', newline='\n') as f:
        f.write(render_statistics_references())
    with open(os.path.join(HERE, '..', 'part', 'data', 'MemberPriceColumns.inc'), 'w', newline='\n') as f:
        f.write(render_price_columns())
    with open(os.path.join(HERE, '..', 'part', 'data', 'MemberColumnSizes.inc'), 'w', newline='\n') as f:
        f.write(render_member_sizes())


if __name__ == '__main__':
    main()
