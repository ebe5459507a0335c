# The feature OnPath of kelvara.wxs: the install folder appended to the system PATH, removed again with
# the program. wixl has no <Environment>, so msi-sql adds the table, its row and the two standard
# actions that apply it (at the sequence numbers Windows Installer documents).
# Name: = set at install, - removed at uninstall, * the system's variable. Value: [~]; appends to it.
CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)
INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('KelvaraOnPath', '=-*PATH', '[~];[INSTALLDIR]', 'PathEntry')
INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)
INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)
